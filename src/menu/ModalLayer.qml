import QtQuick
import Genuvo

// A full-size layer that, while it blocks, keeps everything behind it from reacting: mouse and
// touch presses, hover, the mouse wheel and every key. The base of Dimmer and DialogueHost.
//
// Keys: becoming a blocker it takes the keyboard focus, unless the focus already lies in another
// blocking layer drawn above it; Tab and Shift+Tab then cycle through the items inside it only,
// Escape raises escapePressed(), every other key the content does not take stops here. When it
// stops blocking it gives the focus back to the item that had it (passing over layers that have
// stopped blocking in the meantime).
FocusScope {
    id: layer

    // Whether the layer blocks input now (it also needs to be visible).
    property bool active: true
    readonly property bool blocking: active && visible
    readonly property bool modalLayer: true
    property Item previousFocus: null

    // Escape while the focus is in the layer and its content did not take the key.
    signal escapePressed()

    anchors.fill: parent

    MouseArea {
        anchors.fill: parent
        enabled: layer.blocking
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Keys.onShortcutOverride: (event) => { event.accepted = layer.blocking }
    Keys.onPressed: (event) => {
        if (!layer.blocking)
            return
        if (event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier))
            layer.cycleFocus(true)
        else if (event.key === Qt.Key_Backtab || event.key === Qt.Key_Tab)
            layer.cycleFocus(false)
        else if (event.key === Qt.Key_Escape)
            layer.escapePressed()
        event.accepted = true
    }
    Keys.onReleased: (event) => { event.accepted = layer.blocking }

    function holds(item) {
        for (let i = item; i; i = i.parent)
            if (i === layer)
                return true
        return false
    }

    // The innermost modal layer around `item` (the item itself included), or null.
    function layerOf(item) {
        for (let i = item; i; i = i.parent)
            if (i.modalLayer === true)
                return i
        return null
    }

    // Next (or previous) item of the window's Tab chain that lies inside the layer.
    function cycleFocus(forward) {
        const window = layer.Window.window
        const start = window ? window.activeFocusItem : null
        let item = start ? start : layer
        for (let guard = 0; guard < 1000; ++guard) {
            item = item.nextItemInFocusChain(forward)
            if (!item || item === start)
                return
            if (item !== layer && layer.holds(item)) {
                item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
        }
    }

    function takeFocus() {
        const window = layer.Window.window
        const current = window ? window.activeFocusItem : null
        if (current && layer.holds(current))
            return
        const other = layerOf(current)
        if (other && other !== layer && other.blocking && other.z >= layer.z) {
            // A layer above already holds the keys; come back to this one when it lets go.
            previousFocus = current
            return
        }
        previousFocus = current
        layer.forceActiveFocus()
    }

    function giveFocusBack() {
        const window = layer.Window.window
        const current = window ? window.activeFocusItem : null
        if (current && !layer.holds(current))
            return // the focus has moved on (to a layer above): it comes back here through us
        let item = previousFocus
        previousFocus = null
        for (let guard = 0; item && guard < 50; ++guard) {
            const other = layerOf(item)
            if (other && other !== layer && !other.blocking) {
                item = other.previousFocus
                continue
            }
            break
        }
        if (item && item.visible && item.enabled && !layer.holds(item))
            item.forceActiveFocus()
    }

    onBlockingChanged: blocking ? takeFocus() : giveFocusBack()
    Component.onCompleted: if (blocking) Qt.callLater(layer.takeFocus)
}
