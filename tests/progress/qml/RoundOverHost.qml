import QtQuick
import Genuvo

// The round-over screen as the Game screen stacks it: the finished round behind (its heart
// control), the round's heart dialogues, the round-over panel with its heart dialogues, the
// screen's dimmer and its effects.
Item {
    id: root

    required property RoundOverManager roundOver
    required property RoundHearts hearts
    required property FullscreenFaderHelper fader
    required property VFX_Container vfx

    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    HeartControl {
        objectName: "heartControl"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.spaceL
        hearts: root.hearts
    }
    Text {
        anchors.centerIn: parent
        text: "die Zeitung"
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: Theme.fontHero
        font.weight: Font.Bold
    }
    SpendHeartDialogue { spend: root.hearts.spendHeart }
    InfoHeartDialogue { info: root.hearts.infoHeart }
    RoundOverPanel { roundOver: root.roundOver }
    HeartCountDialogue { count: root.roundOver.alreadyHaveHeart }
    HeartRefillDialogueView { refill: root.roundOver.refillDialogue }
    Dimmer { fader: root.fader }
    EffectLayer {
        anchors.fill: parent
        container: root.vfx
    }
}
