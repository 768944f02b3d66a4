import QtQuick
import Genuvo

// The statistics page of the profile: today's words against the goal and the streak, words learnt
// per day over 30 days (bars, today in the accent colour), each gender's share of right answers
// with the articles chosen instead, and the endings missed most with their rule. Sized by its
// width (340 px to wide); the profile scrolls it.
Column {
    id: page

    required property ProgressPage progress
    readonly property bool wide: width >= 560

    spacing: Theme.spaceL
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Statistik")

    function articleColor(genus) {
        return genus === 0 ? Theme.der : genus === 1 ? Theme.die : Theme.das
    }

    component Heading: Text {
        width: parent ? parent.width : 0
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: Theme.fontHeading
        font.weight: Font.DemiBold
        wrapMode: Text.WordWrap
    }
    component Muted: Text {
        width: parent ? parent.width : 0
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.WordWrap
    }

    // Today and the streak.
    Card {
        width: parent.width
        height: goalColumn.implicitHeight + 2 * Theme.spaceL
        Column {
            id: goalColumn
            x: Theme.spaceL
            y: Theme.spaceL
            width: parent.width - 2 * Theme.spaceL
            spacing: Theme.spaceS
            Heading { objectName: "goalLine"; text: page.progress.goalLine }
            Rectangle {
                width: parent.width
                height: Theme.barHeight
                radius: height / 2
                color: Theme.backgroundDeep
                Rectangle {
                    width: parent.width * Math.min(1, page.progress.todayWords / Math.max(1, page.progress.dailyGoal))
                    height: parent.height
                    radius: height / 2
                    color: page.progress.todayWords >= page.progress.dailyGoal ? Theme.success : Theme.accent
                    Behavior on width { NumberAnimation { duration: Theme.durationSlow; easing.type: Easing.OutCubic } }
                }
                Accessible.role: Accessible.ProgressBar
                Accessible.name: page.progress.goalLine
            }
            Muted { objectName: "streakLine"; text: page.progress.streakLine }
        }
    }

    // Words learnt per day.
    Card {
        width: parent.width
        height: dayColumn.implicitHeight + 2 * Theme.spaceL
        Column {
            id: dayColumn
            x: Theme.spaceL
            y: Theme.spaceL
            width: parent.width - 2 * Theme.spaceL
            spacing: Theme.spaceS
            Heading { text: qsTr("Gelernte Wörter pro Tag") }
            Muted {
                text: page.progress.learntInMonth === 1 ? qsTr("1 Wort in den letzten 30 Tagen")
                                                        : qsTr("%1 Wörter in den letzten 30 Tagen").arg(page.progress.learntInMonth)
            }
            Item {
                id: chart
                objectName: "dayChart"
                width: parent.width
                height: 140
                readonly property real slot: width / Math.max(1, page.progress.days.length)
                Accessible.role: Accessible.Chart
                Accessible.name: qsTr("Gelernte Wörter pro Tag in den letzten 30 Tagen")
                // The base line.
                Rectangle { y: chart.height - 18; width: parent.width; height: 1; color: Theme.cardBorder }
                Repeater {
                    model: page.progress.days
                    Item {
                        required property var modelData
                        required property int index
                        x: index * chart.slot
                        width: chart.slot
                        height: chart.height
                        Rectangle {
                            id: bar
                            // Room above the tallest bar for its count, below the base line for the dates.
                            readonly property real full: chart.height - 18 - 18
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.max(3, chart.slot * 0.62)
                            height: modelData.count > 0 ? Math.max(3, full * modelData.count / Math.max(1, page.progress.maxPerDay)) : 0
                            y: chart.height - 18 - height
                            radius: Math.min(width / 2, 3)
                            color: modelData.today ? Theme.accent : Theme.der
                            opacity: modelData.today ? 1 : 0.8
                        }
                        Text {
                            visible: modelData.count > 0 && chart.slot >= 16
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: bar.y - 16
                            text: modelData.count
                            color: Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontTiny
                        }
                        // A date under every seventh day and today.
                        Text {
                            visible: modelData.today || (29 - index) % 7 === 0
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: chart.height - 15
                            text: modelData.today ? qsTr("heute") : modelData.label
                            color: modelData.today ? Theme.text : Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontTiny
                        }
                    }
                }
            }
        }
    }

    // Right answers per gender.
    Card {
        width: parent.width
        height: genderColumn.implicitHeight + 2 * Theme.spaceL
        Column {
            id: genderColumn
            x: Theme.spaceL
            y: Theme.spaceL
            width: parent.width - 2 * Theme.spaceL
            spacing: Theme.spaceM
            Heading { text: qsTr("Richtig nach Artikel") }
            Muted { objectName: "mostMissed"; visible: text !== ""; text: page.progress.mostMissed }
            Repeater {
                model: page.progress.genders
                Column {
                    required property var modelData
                    width: genderColumn.width
                    spacing: Theme.spaceXs
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.percent < 0 ? qsTr("%1: noch keine Antworten").arg(modelData.article)
                                                           : qsTr("%1: %2 Prozent richtig").arg(modelData.article).arg(modelData.percent)
                    Row {
                        width: parent.width
                        spacing: Theme.spaceM
                        Text {
                            width: 44
                            text: modelData.article
                            color: page.articleColor(modelData.genus)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                            font.weight: Font.DemiBold
                        }
                        Rectangle {
                            width: parent.width - 44 - 64 - 2 * Theme.spaceM
                            height: Theme.barHeight
                            anchors.verticalCenter: parent.verticalCenter
                            radius: height / 2
                            color: Theme.backgroundDeep
                            Rectangle {
                                width: parent.width * Math.max(0, modelData.percent) / 100
                                height: parent.height
                                radius: height / 2
                                color: page.articleColor(modelData.genus)
                            }
                        }
                        Text {
                            width: 64
                            horizontalAlignment: Text.AlignRight
                            text: modelData.percent < 0 ? "–" : modelData.percent + " %"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                        }
                    }
                    Muted {
                        visible: modelData.missed !== ""
                        leftPadding: 44 + Theme.spaceM
                        text: qsTr("stattdessen gewählt: %1").arg(modelData.missed)
                    }
                }
            }
        }
    }

    // The endings missed most.
    Card {
        width: parent.width
        height: endingColumn.implicitHeight + 2 * Theme.spaceL
        Column {
            id: endingColumn
            x: Theme.spaceL
            y: Theme.spaceL
            width: parent.width - 2 * Theme.spaceL
            spacing: Theme.spaceM
            Heading { text: qsTr("Endungen, die du oft verwechselst") }
            Muted {
                visible: page.progress.endings.length === 0
                text: page.progress.hasAnswers ? qsTr("Bei Wörtern mit typischen Endungen hast du noch keinen Fehler gemacht.")
                                               : qsTr("Spiele eine Lektion, dann siehst du hier deine Statistik.")
            }
            Repeater {
                model: page.progress.endings
                Row {
                    required property var modelData
                    width: endingColumn.width
                    spacing: Theme.spaceM
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.rule + ", " + qsTr("%1 Fehler").arg(modelData.wrong)
                    Rectangle {
                        width: 72
                        height: 30
                        radius: Theme.radiusS
                        color: Theme.backgroundDeep
                        Text {
                            anchors.centerIn: parent
                            text: modelData.ending
                            color: page.articleColor(modelData.ruleGenus)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                            font.weight: Font.DemiBold
                        }
                    }
                    Column {
                        width: parent.width - 72 - Theme.spaceM
                        Text {
                            width: parent.width
                            text: modelData.rule
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                            wrapMode: Text.WordWrap
                        }
                        Muted {
                            text: modelData.wrong === 1 ? qsTr("1 Fehler bei %1 Antworten").arg(modelData.answers)
                                                        : qsTr("%1 Fehler bei %2 Antworten").arg(modelData.wrong).arg(modelData.answers)
                        }
                    }
                }
            }
        }
    }
}
