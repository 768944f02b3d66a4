import QtQuick
import Genuvo

// The round's information dialogue (sort order 1): the hearts (used up for this round: greyed),
// the count and the notes for no hearts and for a heart already used.
//
//   InfoHeartDialogue { info: hearts.infoHeart }
HeartDialogueView {
    id: view
    objectName: "infoHeartDialogue"

    required property InfoHeart info

    dialogue: info
    firstButton: confirm

    Text {
        width: parent.width
        visible: view.info.heartDisabledText.shown
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: view.info.heartDisabledText.text
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    Text {
        width: parent.width
        visible: view.info.heartEmptyText.shown
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: view.info.heartEmptyText.text
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }
    buttons: [
        PrimaryButton { id: confirm; width: parent.width; button: view.info.confirmButton }
    ]
}
