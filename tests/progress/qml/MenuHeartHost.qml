import QtQuick
import Genuvo

// The menu's heart, a row of badges (as the profile panel shows them) with the achievement
// dialogue, the heart dialogues, the dimmer and the effects, as the menu stacks them.
Item {
    id: root

    required property MenuHearts hearts
    required property list<AchievementProfileChild> badges
    required property AchievementPopup popup
    required property FullscreenFaderHelper fader
    required property VFX_Container vfx

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    MenuHeartButton {
        objectName: "menuHeart"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.spaceL
        hearts: root.hearts
    }
    Flow {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, 480)
        spacing: Theme.spaceL
        Repeater {
            model: root.badges
            delegate: AchievementBadge {
                required property AchievementProfileChild modelData
                required property int index
                objectName: "badge" + index
                badge: modelData
            }
        }
    }
    HeartCountDialogue { count: root.hearts.alreadyHaveHeart }
    HeartRefillDialogueView { refill: root.hearts.refillDialogue }
    AchievementPopupDialogue { popup: root.popup }
    Dimmer { fader: root.fader }
    EffectLayer {
        anchors.fill: parent
        container: root.vfx
    }
}
