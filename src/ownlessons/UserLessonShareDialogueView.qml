import QtQuick
import Genuvo

// The dialogue that shares an own lesson: the link in a read-only field (select and copy), its
// QR code for a phone's camera, "Link kopieren" (clipboard), "Per E-Mail senden" (the mail
// program with subject and message), a line saying what happened, and done. Escape closes.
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
        // The link as a QR code, large enough for a camera at arm's length.
        Rectangle {
            objectName: "userLessonShareQrFrame"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 232)
            height: width
            radius: Theme.radiusS
            color: "white"
            border.color: Theme.cardBorder
            QrCodeItem {
                objectName: "userLessonShareQr"
                anchors.fill: parent
                anchors.margins: 4
                text: host.dialogue.qrText
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("QR-Code des Links")
            }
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
                objectName: "userLessonShareMail"
                width: parent.width
                secondary: true
                button: host.dialogue.mailButton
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
