import QtQuick
import Genuvo

// A speech bubble for short cheers next to the mascot ("5 in Folge!"). The tail points down at
// `tailX` (a fraction of the width). The text may carry simple markup (Text.StyledText); a number
// it starts with is drawn in the accent colour.
//
//   StreakBadge { text: tovikManager.streakText.styledText }
Item {
    id: badge

    property string text
    property real tailX: 0.5
    readonly property int tailSize: 14

    implicitWidth: Math.max(96, label.implicitWidth + 2 * Theme.spaceL)
    implicitHeight: label.implicitHeight + 2 * Theme.spaceM + tailSize / 2

    Accessible.role: Accessible.StaticText
    Accessible.name: label.text.replace(/<[^>]*>/g, "")

    // The tail: a turned square half hidden under the bubble.
    Rectangle {
        id: tail
        width: badge.tailSize
        height: badge.tailSize
        x: Math.max(Theme.radiusM, Math.min(badge.width - Theme.radiusM - width, badge.width * badge.tailX - width / 2))
        y: bubble.height - height / 2 - 1
        rotation: 45
        color: Theme.card
        border.color: Theme.cardBorder
        border.width: 1
    }
    // Soft shadow under the bubble.
    Rectangle {
        x: bubble.x
        y: bubble.y + 3
        width: bubble.width
        height: bubble.height
        radius: bubble.radius
        color: Theme.shadow
        z: -1
    }
    Rectangle {
        id: bubble
        width: parent.width
        height: parent.height - badge.tailSize / 2
        radius: Theme.radiusL
        color: Theme.card
        border.color: Theme.cardBorder
        border.width: 1

        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Theme.spaceL)
            text: badge.text.replace(/^(\d+)/, "<font color=\"" + Theme.accent + "\">$1</font>")
            textFormat: Text.StyledText
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
    // Covers the bubble's border where the tail joins it.
    Rectangle {
        x: tail.x + 2
        y: bubble.height - 2
        width: tail.width - 4
        height: 3
        color: Theme.card
    }
}
