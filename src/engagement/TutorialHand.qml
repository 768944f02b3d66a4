import QtQuick
import Genuvo

// A pointing hand whose fingertip rests at (tipX, tipY) of its parent, bobbing gently, with the
// key that does the same as a click beside it ("Taste 1", "Enter"). It takes no input.
Item {
    id: hand

    property real tipX: 0
    property real tipY: 0
    property string label: ""

    width: 44
    height: 56
    x: tipX - width * 0.36
    y: tipY - height - bob
    z: 1
    enabled: false

    property real bob: 0
    SequentialAnimation on bob {
        running: hand.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 8; duration: 450; easing.type: Easing.InOutSine }
        NumberAnimation { from: 8; to: 0; duration: 450; easing.type: Easing.InOutSine }
    }

    Image {
        anchors.fill: parent
        source: "qrc:/Genuvo/engagement/tutorial-hand.svg"
        sourceSize: Qt.size(width * 2, height * 2)
        smooth: true
    }

    Rectangle {
        visible: hand.label !== ""
        anchors.left: parent.right
        anchors.leftMargin: -4
        anchors.top: parent.top
        width: keyText.implicitWidth + 2 * Theme.spaceS
        height: keyText.implicitHeight + Theme.spaceXs
        radius: height / 2
        color: Theme.text
        Text {
            id: keyText
            anchors.centerIn: parent
            text: hand.label
            color: Theme.textOnAccent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTiny
            font.weight: Font.DemiBold
        }
    }
}
