import QtQuick
import Genuvo

// The end of a round: the crown the lesson earned (or none), the controller's "Fehler: N" and
// "Zeit: m:ss", and the ways on: the lesson again, the next lesson (when there is one) and the
// menu. It covers the finished round with the paper background.
DialogueHost {
    id: host
    objectName: "roundEndPanel"

    required property GameController game
    readonly property RoundEndDisplay display: game.roundEndDisplay
    // Which crown the controller shows: 0 none, 1 bronze, 2 silver, 3 gold.
    readonly property int crownLevel: {
        const crowns = display.crowns
        for (let i = crowns.length - 1; i >= 0; --i)
            if (crowns[i].shown)
                return i
        return 0
    }

    group: display.panel
    sortOrder: 2

    Rectangle {
        anchors.fill: parent
        color: Theme.background
        opacity: host.visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }
    }

    DialogueFrame {
        maximumWidth: 440
        Accessible.name: qsTr("Runde beendet")
        header: [
            Text {
                objectName: "roundEndTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Runde beendet")
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            },
            Item {
                width: parent.width
                implicitHeight: crown.height + crownName.implicitHeight + Theme.spaceS
                CrownMark {
                    id: crown
                    objectName: "crown"
                    anchors.horizontalCenter: parent.horizontalCenter
                    level: host.crownLevel
                    width: 112
                    height: 88
                    GeometryReporter { element: host.display.confetti.rect }
                }
                Text {
                    id: crownName
                    anchors.top: crown.bottom
                    anchors.topMargin: Theme.spaceS
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: crown.name
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.weight: Font.Medium
                }
            },
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spaceM
                Repeater {
                    model: [host.display.wrongText, host.display.timeText]
                    delegate: Rectangle {
                        required property TextElement modelData
                        objectName: index === 0 ? "wrongText" : "timeText"
                        required property int index
                        width: figure.implicitWidth + 2 * Theme.spaceL
                        height: figure.implicitHeight + 2 * Theme.spaceS
                        radius: Theme.radiusM
                        color: Theme.background
                        border.color: Theme.cardBorder
                        Text {
                            id: figure
                            anchors.centerIn: parent
                            text: modelData.text
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                            font.weight: Font.DemiBold
                        }
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.text
                    }
                }
            }
        ]

        buttons: [
            PrimaryButton {
                objectName: "playAgainButton"
                width: parent.width
                button: host.display.playAgainButton
            },
            PrimaryButton {
                objectName: "nextLessonButton"
                width: parent.width
                visible: host.display.nextLessonButton.shown
                secondary: true
                button: host.display.nextLessonButton
            },
            PrimaryButton {
                objectName: "roundEndMenuButton"
                width: parent.width
                secondary: true
                button: host.display.menuButton
            }
        ]
    }
}
