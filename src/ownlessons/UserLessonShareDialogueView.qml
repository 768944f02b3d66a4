import QtQuick
import Genuvo

// The dialogue that shares an own lesson: the link in a read-only field (select and copy), the
// copy button that hands it over, a line saying what happened, and done. Escape closes.
//
//   UserLessonShareDialogueView { anchors.fill: parent; dialogue: menu.userLessonShareDialogue }
DialogueHost {
    id: host

    required property UserLessonShareDialogue dialogue
    property bool dims: true

    group: dialogue.canvasGroup
    sortOrder: 8
    onEscapePressed: dialogue.confirmButton.Click()

    Rectangle {
        anchors.fill: parent
        visible: host.dims
        color: Theme.dim
        opacity: Theme.dimOpacity
    }

    DialogueFrame {
        objectName: "userLessonShareDialogue"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, maximumWidth)
        title: host.dialogue.titleText.text
        focus: true
        onCloseRequested: host.dialogue.confirmButton.Click()

        OwnLessonNameField {
            objectName: "userLessonShareLink"
            width: parent.width
            input: host.dialogue.inputField
            readOnly: true
            accessibleName: qsTr("Link zur Lektion")
        }
        Text {
            objectName: "userLessonShareStatus"
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: host.dialogue.statusText.text
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        buttons: [
            PrimaryButton {
                objectName: "userLessonShareCopy"
                width: parent.width
                button: host.dialogue.shareButton
                focus: true
            },
            PrimaryButton {
                objectName: "userLessonShareDone"
                width: parent.width
                secondary: true
                button: host.dialogue.confirmButton
            }
        ]
    }
}
