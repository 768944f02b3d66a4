import QtQuick
import Genuvo

// Eats every input while active, so nothing behind it reacts: mouse and touch presses, hover, the
// mouse wheel, and every key (shortcuts included). It fills its parent and may dim it. Content
// placed inside it (a dialogue) stays usable: Tab and Shift+Tab cycle through the content only,
// and keys the content does not take stop here.
//
// Becoming active it takes the keyboard focus (unless the focus is already inside it, or in another
// blocking layer drawn above it) and gives it back to the item that had it when it stops blocking.
//
//   InputBlocker {                               // behind the mascot: a tap hides it early
//       active: tovik.shown
//       visible: active
//       onBackdropClicked: tovikManager.TovikHideQuick()
//       onEscapePressed: tovikManager.TovikHideQuick()
//   }
FocusScope {
    id: blocker

    property bool active: true
    // Opacity of the black veil drawn over what lies behind (0 = none).
    property real dimming: 0
    // Blocking now: active and shown.
    readonly property bool blocking: active && visible

    // A press-and-release on the blocker itself (not on its content).
    signal backdropClicked()
    // Escape, unless the content took it.
    signal escapePressed()

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Theme.dim
        opacity: blocker.dimming
        visible: blocker.dimming > 0
    }

    MouseArea {
        anchors.fill: parent
        enabled: blocker.blocking
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.AllButtons
        onClicked: blocker.backdropClicked()
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Keys.onShortcutOverride: (event) => { event.accepted = blocker.blocking }
    Keys.onPressed: (event) => {
        if (!blocker.blocking)
            return
        if (event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier))
            blocker.cycleFocus(true)
        else if (event.key === Qt.Key_Backtab || event.key === Qt.Key_Tab)
            blocker.cycleFocus(false)
        else if (event.key === Qt.Key_Escape)
            blocker.escapePressed()
        event.accepted = true
    }
    Keys.onReleased: (event) => { event.accepted = blocker.blocking }

    // Marks a blocking layer, so that stacked blockers (and the dialogue layers) find each other.
    readonly property bool modalLayer: true
    property Item previousFocus: null

    // Whether `item` is `outer` or lies inside it.
    function within(item, outer) {
        for (let i = item; i; i = i.parent)
            if (i === outer)
                return true
        return false
    }
    function holds(item) { return within(item, blocker) }

    // The innermost blocking layer around `item` (the item itself included), or null.
    function layerOf(item) {
        for (let i = item; i; i = i.parent)
            if (i.modalLayer === true)
                return i
        return null
    }

    // Next (or previous) item of the window's Tab chain that lies inside the blocker.
    function cycleFocus(forward) {
        const window = blocker.Window.window
        const start = window ? window.activeFocusItem : null
        let item = start ? start : blocker
        for (let guard = 0; guard < 1000; ++guard) {
            item = item.nextItemInFocusChain(forward)
            if (!item || item === start)
                return
            if (item !== blocker && blocker.holds(item)) {
                item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
        }
    }

    function takeFocus() {
        const window = blocker.Window.window
        const current = window ? window.activeFocusItem : null
        if (current && blocker.holds(current))
            return
        previousFocus = current
        const other = layerOf(current)
        if (other && other !== blocker && other.blocking && other.z >= blocker.z)
            return // a layer above holds the keys; the focus comes here when it lets go
        blocker.forceActiveFocus()
    }

    function giveFocusBack() {
        let item = previousFocus
        previousFocus = null
        const window = blocker.Window.window
        const current = window ? window.activeFocusItem : null
        if (current && !blocker.holds(current) && !within(blocker, current))
            return // the focus has moved on by itself (not just fallen back to a scope around us)
        // Pass over layers that have stopped blocking meanwhile, to what they had taken it from.
        for (let guard = 0; item && guard < 50; ++guard) {
            const other = layerOf(item)
            if (!other || other === blocker || other.blocking)
                break
            item = other.previousFocus
        }
        if (item && item.visible && item.enabled && !blocker.holds(item))
            item.forceActiveFocus()
    }

    onBlockingChanged: blocking ? takeFocus() : giveFocusBack()
    Component.onCompleted: if (blocking) Qt.callLater(blocker.takeFocus)
}
