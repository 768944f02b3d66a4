import QtQuick
import Genuvo

// The round's spend dialogue (sort order 1): three hearts, the count, confirm and "Nicht jetzt".
// Place it beside the screen's Dimmer (dialogue layers are siblings).
//
//   SpendHeartDialogue { dialogue: hearts.spendHeart }
HeartDialogueView {
    id: view
    objectName: "spendHeartDialogue"

    required property SpendHeart spend

    dialogue: spend
    firstButton: confirm
    spawners: spend.heartsSpendVFX

    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Ein Herz nimmt einen Fehler dieser Runde zurück.")
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    buttons: [
        PrimaryButton { id: confirm; width: parent.width; button: view.spend.confirmButton },
        PrimaryButton { width: parent.width; secondary: true; button: view.spend.cancelButton }
    ]
}
