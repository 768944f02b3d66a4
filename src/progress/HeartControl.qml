import QtQuick
import Genuvo

// The round's heart control in the top bar: the face (full, empty, or used up for this round) with
// the count. A tap (or Enter/Space with the focus on it) goes to the controller's heart button:
// the spend dialogue when a heart can take back a wrong answer, else the information.
ButtonBase {
    id: control

    required property RoundHearts hearts
    readonly property ImageElement face: hearts.face === 1 ? hearts.heartFull
                                       : hearts.face === 2 ? hearts.heartDisabled : hearts.heartEmpty

    focusPolicy: Qt.TabFocus
    implicitWidth: 64
    implicitHeight: 44

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Herzen: %1").arg(hearts.heartCount)
    Accessible.onPressAction: hearts.heartButton.Click()
    onClicked: hearts.heartButton.Click()
    Keys.onReturnPressed: hearts.heartButton.Click()
    Keys.onEnterPressed: hearts.heartButton.Click()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: control.down ? Theme.backgroundDeep : control.hovered ? Theme.background : "transparent"
    }

    Row {
        width: parent.width
        height: parent.height
        spacing: Theme.spaceXs
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            sourceSize.width: 56
            sourceSize.height: 56
            source: control.face.sourceUrl
            GeometryReporter { element: control.hearts.spendHeartVFX.rect }
            Item {
                anchors.centerIn: parent
                GeometryReporter { element: control.hearts.triggerHeartVFX.rect }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.hearts.heartCountText.text
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.weight: Font.DemiBold
        }
    }

    FocusRing {
        radius: height / 2
        visible: control.activeFocus
    }
}
