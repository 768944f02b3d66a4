import QtQuick
import QtQuick.Window
import Genuvo

// The result of a link import (added, not readable, too many own lessons) over whatever screen
// shows: one dialogue at a time, the next after the confirm. Enter, Space or Escape confirm.
//
//   DeeplinkDialogues { anchors.fill: parent; links: DeepLinks.manager }
Item {
    id: root

    property ProcessDeepLinkManager links: null
    readonly property DeeplinkImportResult current: links ? links.currentDialogue : null

    z: 50

    // Where the keyboard focus was before the first result showed; it goes back there after the
    // last one (the screen under it takes the keys again without a click).
    property Item focusBefore: null
    Connections {
        target: root.Window.window
        enabled: root.current === null
        function onActiveFocusItemChanged() {
            const item = root.Window.window.activeFocusItem
            for (let i = item; i; i = i.parent)
                if (i === root)
                    return
            root.focusBefore = item
        }
    }
    function giveFocusBack() {
        if (root.current === null && root.focusBefore && root.focusBefore.visible)
            root.focusBefore.forceActiveFocus()
    }
    onCurrentChanged: {
        root.showDialogue()
        if (current === null)
            Qt.callLater(root.giveFocusBack)
    }
    Component.onCompleted: root.showDialogue()

    // The dialogue, made while a result shows and gone after the last one; its file is loaded
    // only then (not with the window). From one result to the next it stays and shows the next.
    Loader {
        id: dialogueLoader
        anchors.fill: parent
    }
    function showDialogue() {
        if (root.current === null)
            dialogueLoader.source = ""
        else if (dialogueLoader.item)
            dialogueLoader.item.current = root.current
        else
            dialogueLoader.setSource("qrc:/Genuvo/ownlessons/DeeplinkResultDialogue.qml", { current: root.current })
    }
}
