import QtQuick
import Genuvo

// The menu's top bar: back and home (below the books), the level's title, the dictionary,
// settings, information (and the developer tools), today's words against the daily goal with the
// days in a row, the hearts, and the learner's level that opens the profile.
//
// One row when everything fits beside the title; else the title (with the daily goal on its
// right) goes under the buttons, and the buttons take the largest of three sizes that fits: full,
// smaller, and the smallest for phone widths (the level without its "Level" word and with a
// shorter bar). Below 400 px the daily goal is an icon with the numbers. Nothing overlaps or is
// cut off from 340 px wide up.
//
//   MenuTopBar { menu: root.menu; keyboardActive: root.keyboardActive; titleLarge: !root.narrow }
Item {
    id: bar
    objectName: "menuTopBar"

    required property MenuScreenController menu
    required property bool keyboardActive
    // The title in the large size (wide windows).
    property bool titleLarge: true

    readonly property ProgressPage progress: menu.profile.progress
    readonly property bool backShown: menu.cgButtonsChapterLesson.shown
    readonly property int iconButtons: menu.developerButton.shown ? 4 : 3
    readonly property int minimumGap: Theme.spaceS
    readonly property int titleMinimum: 160

    // What one row of buttons takes at a size (without the title).
    function buttonsWidth(button, spacing, heart, level, goal) {
        return (backShown ? 2 * button + 2 + minimumGap : 0)
               + iconButtons * button + heart + level + goal + spacing * (iconButtons + (goal > 0 ? 2 : 1))
    }
    readonly property real levelFull: levelWord.advanceWidth + 64 + Theme.spaceS + 2 * Theme.spaceM
    readonly property real levelMedium: levelNumber.advanceWidth + 28 + Theme.spaceS + 2 * Theme.spaceS
    readonly property real levelSmall: levelNumber.advanceWidth + 16 + Theme.spaceXs + 2 * Theme.spaceS
    readonly property real goalFullWidth: goalNumbers.advanceWidth + (progress.streakDays > 0 ? Theme.spaceS + goalStreak.advanceWidth : 0)
                                          + 2 * Theme.spaceM

    readonly property bool oneRow: width >= buttonsWidth(44, Theme.spaceXs, 72, levelFull, goalFullWidth) + titleMinimum + minimumGap
    // 0 full, 1 smaller, 2 smallest.
    readonly property int size: oneRow || width >= buttonsWidth(44, Theme.spaceXs, 72, levelFull, 0) + minimumGap ? 0
                                : width >= buttonsWidth(38, Theme.spaceXs, 64, levelMedium, 0) + minimumGap ? 1 : 2
    readonly property int buttonWidth: size === 0 ? 44 : size === 1 ? 38 : (iconButtons > 3 ? 32 : 36)
    readonly property int buttonSpacing: size === 2 && iconButtons > 3 ? 2 : Theme.spaceXs
    // The daily goal as an icon with the numbers.
    readonly property bool goalCompact: !oneRow && width < 400

    height: oneRow ? 64 : Math.max(100, 52 + titleColumn.implicitHeight + Theme.spaceXs)

    TextMetrics {
        id: levelWord
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.weight: Font.DemiBold
        text: qsTr("Level %1").arg(bar.menu.topBarLevel.levelText.text)
    }
    TextMetrics {
        id: levelNumber
        font: levelWord.font
        text: bar.menu.topBarLevel.levelText.text
    }
    // The daily goal's full texts (the pill in the row of buttons shows them so).
    TextMetrics {
        id: goalNumbers
        font: levelWord.font
        text: bar.progress.todayWords + " / " + bar.progress.dailyGoal
    }
    TextMetrics {
        id: goalStreak
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        text: bar.progress.streakDays === 1 ? qsTr("1 Tag") : qsTr("%1 Tage").arg(bar.progress.streakDays)
    }

    Row {
        id: leftButtons
        anchors.left: parent.left
        y: bar.oneRow ? (64 - height) / 2 : 4
        spacing: 2
        visible: bar.backShown
        MenuBarButton { menu: bar.menu; keyboardActive: bar.keyboardActive; implicitWidth: bar.buttonWidth; objectName: "backButton"; button: bar.menu.backButton; glyph: "‹" }
        MenuBarButton { menu: bar.menu; keyboardActive: bar.keyboardActive; implicitWidth: bar.buttonWidth; objectName: "homeButton"; button: bar.menu.homeButton; iconName: "icon-home" }
    }

    Column {
        id: titleColumn
        x: bar.oneRow ? (leftButtons.visible ? leftButtons.width + Theme.spaceS : 0) : 0
        y: bar.oneRow ? (64 - height) / 2 : 52
        width: bar.oneRow ? iconButtonsRow.x - x - Theme.spaceS : bar.width - (goalPill.width + Theme.spaceS)
        Text {
            id: titleText
            objectName: "levelTitle"
            width: parent.width
            text: bar.menu.myMenuLevel === 0 ? "Genuvo" : bar.menu.levelTitleText.text
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: bar.titleLarge ? Theme.fontTitle : Theme.fontHeading
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: bar.menu.myMenuLevel === 0 ? qsTr("Wähle ein Buch")
                  : bar.menu.myMenuLevel === 1 ? qsTr("Wähle ein Kapitel")
                  : bar.menu.chapterPanelText.text
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            elide: Text.ElideRight
        }
    }

    // Today's words against the daily goal, and the days in a row it was reached: in the row of
    // buttons, or on the title's right when the title has a row of its own.
    Rectangle {
        id: goalPill
        objectName: "dailyGoalPill"
        x: bar.oneRow ? statusButtons.x - bar.buttonSpacing - width : bar.width - width
        y: bar.oneRow ? (64 - height) / 2 : titleColumn.y + Math.max(0, (titleText.height - height) / 2)
        height: bar.oneRow ? 44 : 32
        width: goalRow.implicitWidth + 2 * (bar.goalCompact ? Theme.spaceS : Theme.spaceM)
        radius: height / 2
        color: Theme.card
        border.color: Theme.cardBorder
        Accessible.role: Accessible.StaticText
        Accessible.name: bar.progress.goalLine + ", " + bar.progress.streakLine
        Row {
            id: goalRow
            anchors.centerIn: parent
            spacing: bar.goalCompact ? Theme.spaceXs : Theme.spaceS
            // A target: the goal.
            Rectangle {
                objectName: "dailyGoalIcon"
                visible: bar.goalCompact
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: "transparent"
                border.color: goalNumbersText.color
                border.width: 2
                Rectangle {
                    anchors.centerIn: parent
                    width: 4
                    height: 4
                    radius: 2
                    color: goalNumbersText.color
                }
            }
            Text {
                id: goalNumbersText
                anchors.verticalCenter: parent.verticalCenter
                text: bar.goalCompact ? bar.progress.todayWords + "/" + bar.progress.dailyGoal : goalNumbers.text
                color: bar.progress.todayWords >= bar.progress.dailyGoal ? Theme.success : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.weight: Font.DemiBold
            }
            // The days in a row: a small diamond with the number, or "3 Tage".
            Rectangle {
                visible: bar.goalCompact && bar.progress.streakDays > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                rotation: 45
                color: Theme.accentPressed
            }
            Text {
                id: goalStreakText
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.progress.streakDays > 0
                text: bar.goalCompact ? String(bar.progress.streakDays) : goalStreak.text
                color: Theme.accentPressed
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
        }
    }

    // The dictionary, settings, information and developer tools; in one row left of the daily goal.
    Row {
        id: iconButtonsRow
        x: (bar.oneRow ? goalPill.x : statusButtons.x) - bar.buttonSpacing - width
        y: bar.oneRow ? (64 - height) / 2 : 4
        spacing: bar.buttonSpacing

        MenuBarButton { menu: bar.menu; keyboardActive: bar.keyboardActive; implicitWidth: bar.buttonWidth; objectName: "searchButton"; button: bar.menu.searchButton; iconName: "icon-search" }
        MenuBarButton { menu: bar.menu; keyboardActive: bar.keyboardActive; implicitWidth: bar.buttonWidth; objectName: "settingsButton"; button: bar.menu.settingsButton; iconName: "icon-settings" }
        MenuBarButton { menu: bar.menu; keyboardActive: bar.keyboardActive; implicitWidth: bar.buttonWidth; objectName: "infoButton"; button: bar.menu.infoButton; iconName: "icon-info" }
        MenuBarButton { menu: bar.menu; keyboardActive: bar.keyboardActive; implicitWidth: bar.buttonWidth; objectName: "developerButton"; button: bar.menu.developerButton; iconName: "icon-tools" }
    }

    // The hearts and the level, at the right end.
    Row {
        id: statusButtons
        anchors.right: parent.right
        y: bar.oneRow ? (64 - height) / 2 : 4
        spacing: bar.buttonSpacing

        // The learner's hearts.
        MenuHeartButton {
            id: heartButton
            objectName: "menuHeart"
            hearts: bar.menu.hearts
            implicitWidth: bar.size === 0 ? 72 : bar.size === 1 ? 64 : 52
            focusPolicy: Qt.NoFocus
            anchors.verticalCenter: parent.verticalCenter
        }

        // The learner's level; opens the profile.
        ButtonBase {
            id: levelButton
            objectName: "levelButton"
            readonly property ButtonElement button: bar.menu.topBarLevelButton
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            readonly property real leftPadding: bar.size === 0 ? Theme.spaceM : Theme.spaceS
            readonly property real rightPadding: leftPadding
            width: levelRow.implicitWidth + leftPadding + rightPadding
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Profil, Level %1").arg(bar.menu.topBarLevel.levelText.text)
            onClicked: if (button.interactable) button.Click()
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: levelButton.down ? Theme.backgroundDeep : Theme.card
                border.color: Theme.cardBorder
            }
            Row {
                id: levelRow
                x: levelButton.leftPadding
                height: parent.height
                spacing: bar.size === 2 ? Theme.spaceXs : Theme.spaceS
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.size === 0 ? qsTr("Level %1").arg(bar.menu.topBarLevel.levelText.text) : bar.menu.topBarLevel.levelText.text
                    color: Theme.text
                    font: levelWord.font
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: bar.size === 0 ? 64 : bar.size === 1 ? 28 : 16
                    height: 6
                    radius: 3
                    color: Theme.backgroundDeep
                    Rectangle {
                        width: parent.width * bar.menu.topBarLevel.experienceBar.fillAmount
                        height: parent.height
                        radius: 3
                        color: Theme.accent
                    }
                }
            }
            MenuKeyRing { menu: bar.menu; keyboardActive: bar.keyboardActive; element: levelButton.button; radius: height / 2 }
        }
    }
}
