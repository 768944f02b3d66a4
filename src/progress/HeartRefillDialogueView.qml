import QtQuick
import Genuvo

// The refill dialogue that the empty heart opens (menu and round-over screen): "Jeden Tag gibt es
// neue Herzen.", the refill while today's is still there, else when the next one comes.
//
//   HeartRefillDialogueView { refill: roundOver.refillDialogue }
HeartDialogueView {
    id: view
    objectName: "heartRefillDialogue"

    required property HeartRefillDialogue refill

    dialogue: refill
    firstButton: refill.refillButton.shown ? refillButton : closeButton

    Text {
        objectName: "refillStatus"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: view.refill.statusText.text
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    buttons: [
        PrimaryButton {
            id: refillButton
            width: parent.width
            visible: view.refill.refillButton.shown
            button: view.refill.refillButton
        },
        PrimaryButton {
            id: closeButton
            width: parent.width
            secondary: true
            button: view.refill.confirmButton
        }
    ]
}
