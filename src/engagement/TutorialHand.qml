import QtQuick
import Genuvo

// A pointing hand whose fingertip rests at (tipX, tipY) of its parent, bobbing gently, with the
// key that does the same as a click beside it ("Taste 1", "Enter"). It takes no input.
Item {
    id: hand

    property real tipX: 0
    property real tipY: 0
    property string label: ""
    // Where the key's label sits: "above" the hand or to its "left".
    property string labelSide: "above"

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
        // Above the hand (kept inside the hand's parent), or to its left.
        x: hand.labelSide === "left" ? -width - Theme.spaceXs
                                     : Math.max(-hand.x, Math.min((hand.width - width) / 2,
                                                                  (hand.parent ? hand.parent.width : 0) - hand.x - width))
        y: hand.labelSide === "left" ? (hand.height * 0.3 - height / 2) : -height - Theme.spaceXs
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
