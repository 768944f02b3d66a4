import QtQuick
import Genuvo

// The menu's heart (MenuHearts): the full face with the count, or the empty face. A tap, Enter or
// Space opens the heart count dialogue, or the refill dialogue at 0 hearts. The menu places
// HeartCountDialogue and HeartRefillDialogueView beside its Dimmer.
//
//   MenuHeartButton { hearts: menu.hearts }
ButtonBase {
    id: control

    required property MenuHearts hearts

    focusPolicy: Qt.StrongFocus
    implicitWidth: 72
    implicitHeight: 44

    Accessible.role: Accessible.Button
    Accessible.name: hearts.heartFull.shown ? qsTr("Herzen: %1").arg(hearts.heartCountText.text) : qsTr("Neue Herzen")
    Accessible.onPressAction: hearts.heartButton.Click()
    onClicked: hearts.heartButton.Click()
    Keys.onReturnPressed: hearts.heartButton.Click()
    Keys.onEnterPressed: hearts.heartButton.Click()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: control.down ? Theme.backgroundDeep : control.hovered ? Theme.background : Theme.card
        border.color: Theme.cardBorder
    }

    Row {
        width: parent.width
        height: parent.height
        spacing: Theme.spaceXs
        leftPadding: Theme.spaceS
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            sourceSize.width: 52
            sourceSize.height: 52
            source: control.hearts.heartFull.shown ? control.hearts.heartFull.sourceUrl : control.hearts.heartEmpty.sourceUrl
            GeometryReporter { element: control.hearts.heartVFX.rect }
            Item {
                anchors.centerIn: parent
                GeometryReporter { element: control.hearts.heartRewardVFX.rect }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            // Also at 0 (muted): the learner sees that the hearts are used up, not an empty box.
            text: control.hearts.heartCountText.text
            color: control.hearts.heartFull.shown ? Theme.text : Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.weight: Font.DemiBold
        }
    }

    FocusRing {
        radius: height / 2
        visible: control.activeFocus && control.focusReason !== Qt.MouseFocusReason
    }
}
