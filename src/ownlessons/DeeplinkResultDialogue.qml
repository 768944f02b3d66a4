import QtQuick
import Genuvo

// One result of a link import (added, not readable, too many own lessons) in its dialogue, made by
// DeeplinkDialogues while a result shows. A file of its own, so that the dialogue's types are
// loaded only when a result shows, not with the window.
DialogueHost {
    id: host

    required property DeeplinkImportResult current

    group: host.current.myCanvasGroup
    sortOrder: 20
    onEscapePressed: host.current.confirmButton.Click()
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
        title: host.current.title
        badge: host.current.kind === DeeplinkImportResult.Success ? "✓" : "!"
        badgeColor: host.current.kind === DeeplinkImportResult.Success ? Theme.success : Theme.error
        focus: true
        onCloseRequested: host.current.confirmButton.Click()

        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: host.current.message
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
            text: host.current.lessonNameText.text
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        buttons: [
            PrimaryButton {
                objectName: "deeplinkConfirm"
                width: parent.width
                button: host.current.confirmButton
                focus: true
            }
        ]
    }
    Component.onCompleted: frame.forceActiveFocus()
}
