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
    onCurrentChanged: if (current === null) Qt.callLater(root.giveFocusBack)

    Loader {
        anchors.fill: parent
        active: root.current !== null
        sourceComponent: DialogueHost {
            id: host
            group: root.current.myCanvasGroup
            sortOrder: 20
            onEscapePressed: root.current.confirmButton.Click()
            onBackdropClicked: {}

            Rectangle {
                anchors.fill: parent
                color: Theme.dim
                opacity: Theme.dimOpacity
            }

            DialogueFrame {
                id: frame
                objectName: "deeplinkResult"
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * Theme.spaceL, maximumWidth)
                title: root.current.title
                badge: root.current.kind === DeeplinkImportResult.Success ? "✓" : "!"
                badgeColor: root.current.kind === DeeplinkImportResult.Success ? Theme.success : Theme.error
                focus: true
                onCloseRequested: root.current.confirmButton.Click()

                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: root.current.message
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }
                Text {
                    objectName: "deeplinkLessonName"
                    width: parent.width
                    visible: text.length > 0
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: root.current.lessonNameText.text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontHeading
                    font.bold: true
                }
                buttons: [
                    PrimaryButton {
                        objectName: "deeplinkConfirm"
                        width: parent.width
                        button: root.current.confirmButton
                        focus: true
                    }
                ]
            }
            Component.onCompleted: frame.forceActiveFocus()
        }
    }
}
