import QtQuick
import QtQuick.Shapes
import Genuvo

// One achievement badge (AchievementProfileChild): a round background, a ring that fills with the
// progress towards the badge's threshold, and the type's icon. Claimed badges show in the claimed
// colours, the others muted. A clickable badge reports taps and Enter/Space to the badge.
//
//   AchievementBadge { badge: panel.levelBadge; width: 72; height: 72 }
Item {
    id: root

    required property AchievementProfileChild badge
    readonly property real ringWidth: Math.max(4, width * 0.08)

    implicitWidth: 72
    implicitHeight: 72
    activeFocusOnTab: badge.button.interactable

    Accessible.role: Accessible.Button
    Accessible.name: badge.popupTitleText
    Accessible.onPressAction: badge.button.Click()
    Keys.onReturnPressed: badge.button.Click()
    Keys.onEnterPressed: badge.button.Click()
    Keys.onSpacePressed: badge.button.Click()

    Rectangle {
        anchors.fill: parent
        anchors.margins: root.ringWidth / 2
        radius: width / 2
        color: root.badge.experienceBarBG.color
        border.width: root.ringWidth
        border.color: root.badge.experienceBarRing.color
    }

    // The progress arc over the ring.
    Shape {
        anchors.fill: parent
        visible: root.badge.experienceBarImage.fillAmount > 0
        ShapePath {
            strokeColor: root.badge.experienceBarImage.color
            strokeWidth: root.ringWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: (root.width - root.ringWidth) / 2
                radiusY: (root.height - root.ringWidth) / 2
                startAngle: -90
                sweepAngle: 360 * root.badge.experienceBarImage.fillAmount
            }
        }
    }

    Image {
        anchors.centerIn: parent
        width: parent.width * 0.52
        height: width
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        source: root.badge.iconImage.sourceUrl
        opacity: root.badge.claimed ? 1 : 0.4
        smooth: true
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.badge.button.interactable
        onClicked: root.badge.button.Click()
    }

    FocusRing {
        radius: width / 2
        visible: root.activeFocus
    }
}
