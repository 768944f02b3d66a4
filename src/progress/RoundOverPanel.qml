import QtQuick
import Genuvo

// The round-over screen: the reward. A big crown (or its dashed outline) pops in with its effect
// (gold with confetti), the wrong answers and the time, the experience bar filling calmly with the
// points gained (confetti on a level-up), each achievement's badge flying in with its bonus, and
// the ways on as large buttons: "Nächste Lektion" (when there is one), "Nochmal", "Menü". The
// heart button sits at the top right (heart count, or the daily refill at 0 hearts).
//
// Keys: Enter takes the focused way on (the focus starts on "Nächste Lektion" when offered, else on
// "Nochmal"); Tab moves between them; Escape closes a heart dialogue, else goes back to the menu.
//
//   RoundOverPanel { roundOver: roundOverManager; z: 2 }
DialogueHost {
    id: host
    objectName: "roundOverPanel"

    required property RoundOverManager roundOver
    readonly property RoundEndDisplay display: roundOver.display
    readonly property var values: roundOver.roundOverAnimator.values
    readonly property var badgeValues: roundOver.achievementAnimator.values
    readonly property bool narrow: width < 440
    readonly property real columnWidth: Math.min(width - 2 * (narrow ? Theme.spaceL : Theme.spaceXl), 520)
    readonly property real crownSize: Math.min(narrow ? 150 : 200, height * 0.22)

    function value(map, name, fallback) { return map[name] !== undefined ? map[name] : fallback }

    group: roundOver.panel
    sortOrder: 2
    onEscapePressed: roundOver.HandleKey(Qt.Key_Escape, 0)
    onVisibleChanged: if (visible) focusTimer.restart()

    // The first way on gets the focus once the panel is in place.
    Timer {
        id: focusTimer
        interval: 0
        onTriggered: (host.roundOver.nextLessonOffered ? nextButton : againButton).forceActiveFocus(Qt.OtherFocusReason)
    }

    // The paper over the finished round, fading in with the timeline.
    Rectangle {
        objectName: "roundOverBackground"
        anchors.fill: parent
        color: Theme.background
        visible: host.roundOver.backgroundShown
        opacity: host.roundOver.backgroundAlpha
    }

    // Where the side confetti comes from.
    Item {
        x: parent.width * 0.15; y: parent.height * 0.12; width: 1; height: 1
        GeometryReporter { element: host.roundOver.confettiVFX[0].rect }
    }
    Item {
        x: parent.width * 0.85; y: parent.height * 0.12; width: 1; height: 1
        GeometryReporter { element: host.roundOver.confettiVFX[1].rect }
    }

    // The heart button: its full face opens the heart count, the empty one the refill.
    PrimaryButton {
        id: heartButton
        objectName: "roundOverHeart"
        readonly property bool full: host.roundOver.heartButtonFull.shown
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.spaceL
        secondary: true
        implicitWidth: 96
        button: full ? host.roundOver.heartButtonFull : host.roundOver.heartButtonEmpty
        text: full ? host.roundOver.heartCountText.text : "+"
        Accessible.name: host.roundOver.heartButtonFull.shown ? qsTr("Deine Herzen: %1").arg(host.roundOver.heartCountText.text)
                                                               : qsTr("Neue Herzen")
        KeyNavigation.tab: nextButton.visible ? nextButton : againButton
        Image {
            anchors.left: parent.left
            anchors.leftMargin: Theme.spaceM
            anchors.verticalCenter: parent.verticalCenter
            width: 26; height: 26
            sourceSize.width: 52; sourceSize.height: 52
            source: heartButton.full ? "qrc:/Genuvo/images/heart.svg" : "qrc:/Genuvo/images/heart-empty.svg"
        }
        GeometryReporter { element: host.roundOver.heartButtonFullVFX.rect }
        Item {
            anchors.centerIn: parent
            GeometryReporter { element: host.roundOver.heartRewardVFX.rect }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: heartButton.height + Theme.spaceL
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * Theme.spaceL)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: Math.round((flick.width - host.columnWidth) / 2)
            y: Math.max(Theme.spaceS, (flick.height - implicitHeight) / 2 - Theme.spaceXl)
            width: host.columnWidth
            spacing: host.narrow ? Theme.spaceL : Theme.spaceXl

            // --- The crown ---
            Item {
                width: parent.width
                height: host.crownSize * 0.8
                Image {
                    id: crown
                    objectName: "roundOverCrown"
                    anchors.centerIn: parent
                    width: host.crownSize
                    height: host.crownSize * 0.8
                    sourceSize.width: width * 2
                    sourceSize.height: height * 2
                    source: host.roundOver.crownImage.sourceUrl
                    scale: host.value(host.values, "crown", 1)
                    Accessible.role: Accessible.Graphic
                    Accessible.name: host.roundOver.crownName.text
                    GeometryReporter { element: host.roundOver.crownVFX.rect }
                    Item {
                        anchors.centerIn: parent
                        GeometryReporter { element: host.display.confetti.rect }
                    }
                }
            }

            Text {
                objectName: "crownName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: host.roundOver.crownName.text
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                opacity: host.value(host.values, "stats", 1)
            }

            // --- Wrong answers and time ---
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spaceM
                opacity: host.value(host.values, "stats", 1)
                Repeater {
                    model: [host.display.wrongText, host.display.timeText]
                    delegate: Rectangle {
                        required property TextElement modelData
                        required property int index
                        objectName: index === 0 ? "wrongText" : "timeText"
                        width: figure.implicitWidth + 2 * Theme.spaceL
                        height: figure.implicitHeight + 2 * Theme.spaceS
                        radius: Theme.radiusM
                        color: Theme.card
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

            // --- Experience, with the achievement badge ---
            Card {
                id: xpCard
                objectName: "experienceCard"
                width: parent.width
                height: xpColumn.implicitHeight + 2 * Theme.spaceL
                opacity: host.value(host.values, "stats", 1)

                Column {
                    id: xpColumn
                    anchors.left: parent.left
                    anchors.right: badgeSlot.visible ? badgeSlot.left : parent.right
                    anchors.top: parent.top
                    anchors.margins: Theme.spaceL
                    spacing: Theme.spaceS

                    Text {
                        objectName: "experienceTitle"
                        width: parent.width
                        text: host.roundOver.titleText.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontHeading
                        font.weight: Font.Bold
                        wrapMode: Text.WordWrap
                    }

                    Rectangle {
                        id: bar
                        objectName: "experienceBar"
                        width: parent.width
                        height: Theme.barHeight
                        radius: height / 2
                        color: Theme.backgroundDeep
                        Rectangle {
                            width: Math.max(parent.height, parent.width * host.roundOver.experienceBar.fillAmount)
                            visible: host.roundOver.experienceBar.fillAmount > 0
                            height: parent.height
                            radius: height / 2
                            color: Theme.accent
                        }
                        Item {
                            anchors.centerIn: parent
                            GeometryReporter { element: host.roundOver.levelUpVFX.rect }
                        }
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: host.roundOver.levelText.text
                    }

                    Item {
                        width: parent.width
                        height: levelLine.implicitHeight
                        Text {
                            id: levelLine
                            objectName: "levelText"
                            text: host.roundOver.levelText.text
                            color: Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                            font.weight: Font.Medium
                        }
                        Text {
                            anchors.right: parent.right
                            visible: host.roundOver.achievementChild.shown
                            text: host.roundOver.bonusText.text
                            color: Theme.accentPressed
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                            font.weight: Font.Bold
                        }
                    }
                }

                // The badge flies in from above and settles beside the bar.
                Item {
                    id: badgeSlot
                    visible: host.roundOver.achievementChild.shown
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spaceL
                    anchors.verticalCenter: parent.verticalCenter
                    width: host.narrow ? 60 : 76
                    height: width
                    AchievementBadge {
                        objectName: "achievementBadge"
                        badge: host.roundOver.achievementChild
                        width: parent.width
                        height: parent.height
                        y: -(1 - host.value(host.badgeValues, "fly", 1)) * 160
                        scale: host.value(host.badgeValues, "scale", 1)
                        opacity: host.value(host.badgeValues, "alpha", 1)
                        GeometryReporter { element: host.roundOver.achievementVFX.rect }
                    }
                }
            }

            // --- The ways on ---
            Column {
                width: parent.width
                spacing: Theme.spaceM
                opacity: host.value(host.values, "buttons", 1)

                PrimaryButton {
                    id: nextButton
                    objectName: "nextLessonButton"
                    width: parent.width
                    height: 60
                    visible: host.roundOver.nextLessonOffered
                    font.pixelSize: Theme.fontHeading
                    button: host.display.nextLessonButton
                }
                PrimaryButton {
                    id: againButton
                    objectName: "playAgainButton"
                    width: parent.width
                    height: 60
                    secondary: host.roundOver.nextLessonOffered
                    font.pixelSize: Theme.fontHeading
                    button: host.display.playAgainButton
                }
                PrimaryButton {
                    objectName: "roundOverMenuButton"
                    width: parent.width
                    height: 60
                    secondary: true
                    font.pixelSize: Theme.fontHeading
                    button: host.display.menuButton
                    KeyNavigation.tab: heartButton
                }
            }
        }
    }
}
