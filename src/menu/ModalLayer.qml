import QtQuick
import Genuvo

// A full-size layer that, while it blocks, keeps everything behind it from reacting: mouse and
// touch presses, hover, the mouse wheel and every key. The base of Dimmer and DialogueHost; the
// layers of one screen are siblings (children of the same item), stacked by z (equal z: the one
// declared later is on top).
//
// Keys: the topmost blocking layer holds the keyboard focus. Tab and Shift+Tab cycle through the
// items inside it only, Escape raises escapePressed(), every other key its content does not take
// stops there. When the last blocking layer lets go, the focus goes back to the item that had it
// before the first one took it.
FocusScope {
    id: layer

    // Whether the layer blocks input now (it also needs to be visible).
    property bool active: true
    readonly property bool blocking: active && visible
    readonly property bool modalLayer: true
    // Where the focus was before the layers took it (outside every layer).
    property Item savedFocus: null
    // The last item inside the layer that had the focus.
    property Item lastInside: null

    // Escape while the focus is in the layer and its content did not take the key.
    signal escapePressed()
    signal keyPressed(int key, int modifiers)
    // A click on the layer itself (beside its content) while it blocks.
    signal backdropClicked()

    anchors.fill: parent

    MouseArea {
        anchors.fill: parent
        enabled: layer.blocking
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.AllButtons
        onClicked: layer.backdropClicked()
        onWheel: (wheel) => { wheel.accepted = true }
    }

    // Which way the last Tab went (it reaches the layer here before the focused item moves on).
    property bool lastTabBackwards: false
    Keys.onShortcutOverride: (event) => {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
            lastTabBackwards = event.key === Qt.Key_Backtab || (event.modifiers & Qt.ShiftModifier) !== 0
        event.accepted = layer.blocking
    }
    Keys.onPressed: (event) => {
        if (!layer.blocking)
            return
        if (event.key === Qt.Key_Escape) {
            layer.escapePressed()
        } else if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab) {
            // Any other key: the layer's owner may give it a meaning (a shortcut of the dialogue).
            layer.keyPressed(event.key, event.modifiers)
        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            // The layer itself has the focus: Tab goes to its first item, Shift+Tab to its last.
            const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
            const target = layer.edgeItem(forward)
            if (target)
                target.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        }
        event.accepted = true
    }
    Keys.onReleased: (event) => { event.accepted = layer.blocking }

    function holds(item) {
        for (let i = item; i; i = i.parent)
            if (i === layer)
                return true
        return false
    }

    // Whether the item is in a popup of the window (Qt's file dialogue opened from the layer):
    // the focus there has not left the layer. Popups live in the window's overlay, a child of the
    // window's content item beside the screens; an item under the same child of the content item
    // as the layer is not in one, and only for the others the overlay is looked up (WindowOverlay,
    // made once).
    property Item windowOverlay: null
    function inPopup(item) {
        const root = layer.Window.window ? layer.Window.window.contentItem : null
        let top = null
        for (let i = item; i; i = i.parent) {
            if (i.parent === root)
                top = i
        }
        if (!top || layer.holdsWithin(top))
            return false
        if (!layer.windowOverlay) {
            const made = Qt.createComponent("qrc:/Genuvo/menu/WindowOverlay.qml").createObject(layer)
            layer.windowOverlay = made ? made.overlay : null
        }
        return top === layer.windowOverlay
    }
    // Whether `item` is the layer or one of its ancestors.
    function holdsWithin(item) {
        for (let i = layer; i; i = i.parent)
            if (i === item)
                return true
        return false
    }

    function focusItem() {
        const window = layer.Window.window
        return window ? window.activeFocusItem : null
    }

    // The blocking sibling layers, bottom to top (`except` left out). A layer made by a LazyLayer
    // stands among the siblings through its LazyLayer (which carries its z).
    function blockingLayers(except) {
        const list = []
        const own = layer.parent && layer.parent.lazyLayer === true ? layer.parent : layer
        const siblings = own.parent ? own.parent.children : [own]
        for (let i = 0; i < siblings.length; ++i) {
            const s = siblings[i]
            const l = s.lazyLayer === true ? s.item : s
            if (l && l !== except && l.modalLayer === true && l.blocking)
                list.push({ item: l, z: s.z, order: i })
        }
        list.sort((a, b) => a.z !== b.z ? a.z - b.z : a.order - b.order)
        return list.map(e => e.item)
    }

    function topLayer(except) {
        const list = blockingLayers(except)
        return list.length > 0 ? list[list.length - 1] : null
    }

    // The blocking sibling layer that holds `item`, or null.
    function layerHolding(item) {
        const list = blockingLayers(null)
        for (let i = 0; i < list.length; ++i)
            if (list[i].holds(item))
                return list[i]
        return null
    }

    // The first (or last) item of the window's Tab chain inside the layer, or null.
    function edgeItem(forward) {
        let item = layer
        let found = null
        for (let guard = 0; guard < 2000; ++guard) {
            item = item.nextItemInFocusChain(true)
            if (!item || item === layer)
                break
            if (layer.holds(item)) {
                if (forward)
                    return item
                found = item
            } else if (found) {
                break
            }
        }
        return found
    }

    function focusIn() {
        if (lastInside && lastInside.visible && layer.holds(lastInside))
            lastInside.forceActiveFocus()
        else
            layer.forceActiveFocus()
    }

    // Follows the focus while this layer is on top. When it goes outside (Tab or Shift+Tab left
    // the layer at one end) it is brought round to the other end once the move is complete.
    function keepFocus() {
        const item = focusItem()
        if (!item || !layer.blocking || topLayer(null) !== layer)
            return
        if (layer.holds(item))
            lastInside = item
        else if (!layer.inPopup(item))
            Qt.callLater(layer.bringFocusBack)
    }

    function bringFocusBack() {
        const item = focusItem()
        if (!item || !layer.blocking || topLayer(null) !== layer || layer.holds(item) || layer.inPopup(item))
            return
        const backwards = lastTabBackwards
        lastTabBackwards = false
        const target = edgeItem(!backwards)
        if (target)
            target.forceActiveFocus(backwards ? Qt.BacktabFocusReason : Qt.TabFocusReason)
        else
            layer.forceActiveFocus()
    }

    function startBlocking() {
        const current = focusItem()
        const holder = current ? layerHolding(current) : null
        // A holder without a saved item (or a window without a focus item) leaves nothing to restore.
        savedFocus = (holder && holder !== layer ? holder.savedFocus : current) ?? null
        lastInside = null
        if (topLayer(null) === layer && !(current && layer.holds(current)))
            layer.forceActiveFocus()
    }

    function stopBlocking() {
        const current = focusItem()
        const saved = savedFocus
        savedFocus = null
        lastInside = null
        if (current && !layer.holds(current))
            return // another layer holds the focus, or it has moved on
        const next = topLayer(layer)
        if (next) {
            if ("savedFocus" in next && !next.savedFocus)
                next.savedFocus = saved
            next.focusIn()
        } else if (saved && saved.visible && saved.enabled) {
            saved.forceActiveFocus()
        }
    }

    Connections {
        target: layer.Window.window
        enabled: layer.blocking
        function onActiveFocusItemChanged() { layer.keepFocus() }
    }

    onBlockingChanged: blocking ? startBlocking() : stopBlocking()
    Component.onCompleted: if (blocking) Qt.callLater(layer.startBlocking)
}
