import QtQuick
import Genuvo

// A quiz-like screen under the effect layer: a word card with its noun, three article buttons,
// and an area that counts taps (effects must let them through).
Item {
    id: stage
    required property VFX_Container container
    // Where the spawners sit: reported back by the drawn items.
    required property RectElement cardRect
    required property RectElement answerRect
    property int taps: 0

    Rectangle { anchors.fill: parent; color: Theme.background }

    MouseArea {
        objectName: "tapArea"
        anchors.fill: parent
        onClicked: stage.taps++
    }

    Rectangle {
        objectName: "card"
        width: Math.min(parent.width - 32, 520)
        height: 180
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.25
        radius: Theme.radiusL
        color: Theme.card
        border.color: Theme.cardBorder
        GeometryReporter { element: stage.cardRect }
        Text {
            anchors.centerIn: parent
            text: "Zeitung"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontHero
            color: Theme.text
        }
    }

    Row {
        objectName: "articles"
        spacing: 12
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.62
        Repeater {
            model: [["der", Theme.der], ["die", Theme.die], ["das", Theme.das]]
            delegate: Rectangle {
                required property var modelData
                required property int index
                width: 100; height: Theme.buttonHeight; radius: Theme.radiusM
                color: modelData[1]
                Text {
                    anchors.centerIn: parent
                    text: parent.modelData[0]
                    color: Theme.textOnAccent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontHeading
                }
                GeometryReporter { element: parent.index === 1 ? stage.answerRect : null }
            }
        }
    }

    EffectLayer {
        anchors.fill: parent
        container: stage.container
    }
}
