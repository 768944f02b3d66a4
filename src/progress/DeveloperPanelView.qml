import QtQuick
import Genuvo

// The developer panel's content (in the menu's side panel of a run started with --developer):
// one button per operation of the developer tools, in groups, and a number for the operations
// that take one (achievement index, menu-load count, test link). It fills its parent and scrolls
// itself; a control that takes the keyboard focus is scrolled into view. The last operation's
// log line shows at the foot.
Flickable {
    id: view
    objectName: "developerPanelView"

    required property StatisticsManagerHelper helper

    anchors.fill: parent
    implicitWidth: 480
    implicitHeight: column.implicitHeight
    contentWidth: width
    contentHeight: column.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    // The content's width (at most 720 px, centred), two buttons side by side where there is room.
    readonly property real lineWidth: Math.min(width, 720)
    readonly property int columns: lineWidth >= 460 ? 2 : 1
    readonly property real cellWidth: (lineWidth - (columns - 1) * Theme.spaceS) / columns

    function ensureVisible(item) {
        const p = item.mapToItem(column, 0, 0)
        if (p.y < contentY)
            contentY = Math.max(0, p.y - Theme.spaceS)
        else if (p.y + item.height > contentY + height)
            contentY = Math.min(contentHeight - height, p.y + item.height - height + Theme.spaceS)
    }

    component Heading: Text {
        width: view.lineWidth
        topPadding: Theme.spaceM
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: Theme.fontBody
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component ToolButton: PrimaryButton {
        width: view.cellWidth
        implicitWidth: 0
        leftPadding: Theme.spaceM
        rightPadding: Theme.spaceM
        secondary: true
        font.pixelSize: Theme.fontSmall
        onActiveFocusChanged: if (activeFocus) view.ensureVisible(this)
    }
    component Group: Flow {
        width: view.lineWidth
        spacing: Theme.spaceS
    }

    Column {
        id: column
        x: (view.width - width) / 2
        width: view.lineWidth
        spacing: Theme.spaceS

        Text {
            width: parent.width
            text: qsTr("Nur für die Entwicklung: diese Knöpfe ändern den Lernstand sofort und ohne Rückfrage.")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }

        Heading { text: qsTr("Statistik") }
        Group {
            ToolButton { objectName: "devDropWords"; text: qsTr("Wortstatistik leeren"); onActivated: view.helper.DropWordTable() }
            ToolButton { objectName: "devDropLessons"; text: qsTr("Kronen leeren"); onActivated: view.helper.DropLessonTable() }
            ToolButton { objectName: "devDropExperience"; text: qsTr("Erfahrung leeren"); onActivated: view.helper.DropExperienceTable() }
            ToolButton { objectName: "devDropUserLessons"; text: qsTr("Eigene Lektionen löschen"); onActivated: view.helper.DropUserLessonTable() }
            ToolButton { objectName: "devDummyLessons"; text: qsTr("10 zufällige Kronen"); onActivated: view.helper.InsertDummyLessons() }
            ToolButton { objectName: "devWordTest"; text: qsTr("Wortstatistik ins Log"); onActivated: view.helper.StatsWordTest() }
        }

        Heading { text: qsTr("Zahl für die folgenden Knöpfe") }
        Row {
            spacing: Theme.spaceS
            ToolButton {
                objectName: "devNumberDown"
                width: Theme.buttonHeight
                text: "−"
                Accessible.name: qsTr("Zahl verringern")
                onActivated: view.helper.StepNumber(-1)
            }
            Text {
                objectName: "devNumber"
                width: 72
                height: Theme.buttonHeight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: view.helper.number
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontHeading
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "devNumberUp"
                width: Theme.buttonHeight
                text: "+"
                Accessible.name: qsTr("Zahl erhöhen")
                onActivated: view.helper.StepNumber(1)
            }
        }

        Heading { text: qsTr("Erfolge vorbereiten (Stufe Nr. der Zahl)") }
        Group {
            ToolButton { objectName: "devAchLevel"; text: qsTr("Level"); onActivated: view.helper.DebugAchievementSetLevelIndex(view.helper.number) }
            ToolButton { objectName: "devAchCrowns"; text: qsTr("Goldkronen"); onActivated: view.helper.DebugAchievementSetCrownIndex(view.helper.number) }
            ToolButton { objectName: "devAchLessons"; text: qsTr("Lektionen"); onActivated: view.helper.DebugAchievementSetLessonIndex(view.helper.number) }
            ToolButton { objectName: "devAchWords"; text: qsTr("Wörter"); onActivated: view.helper.DebugAchievementSetWordIndex(view.helper.number) }
        }

        Heading { text: qsTr("Tutorial") }
        Group {
            ToolButton { objectName: "devResetTutorial"; text: qsTr("Tutorial von vorn"); onActivated: view.helper.ResetTutorial() }
            ToolButton { objectName: "devTutorialFive"; text: qsTr("Tutorial: Schritt 5"); onActivated: view.helper.SetTutorialStepFive() }
        }

        Heading { text: qsTr("Hinweise") }
        Group {
            ToolButton { objectName: "devRateReset"; text: qsTr("Bewerten: Zähler 0"); onActivated: view.helper.RateAppResetCount() }
            ToolButton { objectName: "devRateLoads"; text: qsTr("Bewerten: Menüaufrufe = Zahl"); onActivated: view.helper.RateAppSetMenuLoadedCount(view.helper.number) }
            ToolButton { objectName: "devRateToday"; text: qsTr("Bewerten: zuletzt jetzt"); onActivated: view.helper.RateAppSetToday() }
            ToolButton { objectName: "devRateThreeDays"; text: qsTr("Bewerten: vor 3 Tagen"); onActivated: view.helper.RateAppSetThreeDaysAgo() }
            ToolButton { objectName: "devOwnReset"; text: qsTr("Eigene Lektion: Zähler 0"); onActivated: view.helper.OwnLessonResetCount() }
            ToolButton { objectName: "devOwnThreeDays"; text: qsTr("Eigene Lektion: vor 3 Tagen"); onActivated: view.helper.OwnLessonRequestSetThreeDaysAgo() }
        }

        Heading { text: qsTr("Herzen") }
        Group {
            Repeater {
                model: 4
                ToolButton {
                    required property int index
                    objectName: "devHearts" + index
                    width: (view.lineWidth - 3 * Theme.spaceS) / 4
                    text: index
                    Accessible.name: qsTr("%1 Herzen").arg(index)
                    onActivated: view.helper.SetHeartDebug(index)
                }
            }
        }

        Heading { text: qsTr("Testlinks") }
        Group {
            Repeater {
                model: 8
                ToolButton {
                    required property int index
                    objectName: "devLink" + index
                    width: (view.lineWidth - 3 * Theme.spaceS) / 4
                    text: index
                    Accessible.name: qsTr("Testlink %1").arg(index)
                    onActivated: view.helper.DeepLinkUserLessonTest(index)
                }
            }
        }

        Text {
            objectName: "devLastAction"
            width: parent.width
            topPadding: Theme.spaceM
            bottomPadding: Theme.spaceS
            text: view.helper.lastAction
            textFormat: Text.PlainText
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
    }
}
