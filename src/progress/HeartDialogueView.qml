import QtQuick
import Genuvo

// A heart dialogue (SpendHeart, InfoHeart, AlreadyHaveHeart, HeartRefillDialogue) over its dimmer:
// the title, the three hearts, the line about the count, whatever notes the kind adds (default
// content) and its buttons. Escape takes the dialogue's cancel (its confirm where it has none);
// Enter takes the focused button, which starts on the first one.
//
//   HeartDialogueView { dialogue: hearts.infoHeart
//       Text { visible: hearts.infoHeart.heartEmptyText.shown; text: ... }
//       buttons: [ PrimaryButton { button: hearts.infoHeart.confirmButton } ] }
DialogueHost {
    id: host

    required property HeartDialogue dialogue
    default property alias notes: frame.content
    property alias buttons: frame.buttons
    property list<VFX_EffectSpawner> spawners
    // The button that has the focus when the dialogue opens.
    property Item firstButton: null

    group: dialogue.panel
    sortOrder: dialogue.sortOrder
    objectName: "heartDialogue"
    onEscapePressed: dialogue.EscapePressed()
    // The focus goes to the first button once the dialogue takes input (after its fade-in).
    readonly property bool ready: visible && dialogue.panel.acceptsInput
    onReadyChanged: if (ready && firstButton) firstButton.forceActiveFocus(Qt.OtherFocusReason)

    DialogueFrame {
        id: frame
        maximumWidth: 420
        title: host.dialogue.title.text
        onCloseRequested: host.dialogue.EscapePressed()
        header: [
            HeartRow {
                anchors.horizontalCenter: parent.horizontalCenter
                dialogue: host.dialogue
                spawners: host.spawners
            },
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: host.dialogue.heartText.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
            }
        ]
    }
}
