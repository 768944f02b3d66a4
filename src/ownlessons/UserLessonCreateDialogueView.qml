import QtQuick
import Genuvo

// The dialogue that creates an own lesson: the name field, the lessons-left line, create and
// cancel. Enter creates (when the name is usable), Escape cancels.
//
//   UserLessonCreateDialogueView { anchors.fill: parent; dialogue: menu.userLessonCreateDialogue }
DialogueHost {
    id: host

    required property UserLessonCreateDialogue dialogue
    // Off where the screen's dimmer already dims behind the dialogue.
    property bool dims: true

    group: dialogue.canvasGroup
    sortOrder: 8
    onEscapePressed: dialogue.buttonCancel.Click()

    Rectangle {
        anchors.fill: parent
        visible: host.dims
        color: Theme.dim
        opacity: Theme.dimOpacity
    }

    DialogueFrame {
        id: frame
        objectName: "userLessonCreateDialogue"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, maximumWidth)
        title: qsTr("Neue Lektion")
        focus: true
        onCloseRequested: host.dialogue.buttonCancel.Click()

        OwnLessonNameField {
            objectName: "userLessonNameField"
            width: parent.width
            input: host.dialogue.inputField
            accessibleName: qsTr("Name der Lektion")
            focus: true
            Keys.onReturnPressed: host.dialogue.buttonConfirm.Click()
            Keys.onEnterPressed: host.dialogue.buttonConfirm.Click()
        }
        Text {
            objectName: "userLessonCreateMessage"
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: host.dialogue.messageText.text
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        buttons: [
            PrimaryButton {
                objectName: "userLessonCreateConfirm"
                width: parent.width
                button: host.dialogue.buttonConfirm
            },
            PrimaryButton {
                objectName: "userLessonCreateCancel"
                width: parent.width
                secondary: true
                button: host.dialogue.buttonCancel
            }
        ]
    }
}
