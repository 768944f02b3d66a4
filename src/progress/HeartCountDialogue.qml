import QtQuick
import Genuvo

// The heart count dialogue of the menu (sort order 8) and the round-over screen (9).
//
//   HeartCountDialogue { count: roundOver.alreadyHaveHeart }
HeartDialogueView {
    id: view
    objectName: "heartCountDialogue"

    required property AlreadyHaveHeart count

    dialogue: count
    firstButton: confirm

    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Ein Herz nimmt in einer Runde einen Fehler zurück.")
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    buttons: [
        PrimaryButton { id: confirm; width: parent.width; button: view.count.confirmButton }
    ]
}
