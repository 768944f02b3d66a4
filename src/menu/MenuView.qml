import QtQuick
import QtQuick.Templates as T
import Genuvo

// The menu screen "MenuScreen": a top bar (back, the level's title, the learner's level that
// opens the profile) over the book area, which shows one level at a time (books with covers,
// the chapters of a book, the lessons of a chapter) in a grid whose column count the controller
// gives for the width (menu.columns); a level slides and fades in with the book area's state
// animation. Over it: the lesson information, the word card, the profile, the dimmer, the crown
// flight, the effects and the input blocker while the menu walks by itself.
//
// Everything is drawn from the controller's elements; keys go to menu.HandleKey (the same
// ButtonElement clicks as the mouse), so they act only where a click could.
//
//   MenuView { menu: Screens.controllers["MenuScreenController"] }     // see MenuScreen.qml
Item {
    id: root
    objectName: "menuView"

    required property MenuScreenController menu

    focus: true

    // The keyboard's entry shows its ring once a key was used, until the mouse is used again.
    property bool keyboardActive: false

    readonly property bool narrow: width < 520
    readonly property real margin: narrow ? Theme.spaceM : Theme.spaceXl
    readonly property real contentWidth: Math.min(width - 2 * margin, 1280)
    readonly property real spacing: narrow ? Theme.spaceS : Theme.spaceM
    readonly property real cellWidth: (contentWidth - (menu.columns - 1) * spacing) / menu.columns
    readonly property real enter: menu.bookAnimator.values["enter"] ?? 1

    onContentWidthChanged: menu.ReportAreaWidth(contentWidth)
    Component.onCompleted: menu.ReportAreaWidth(contentWidth)

    Keys.onPressed: (event) => {
        // While the ring is hidden (a fresh level, or after the mouse), the first move key only
        // shows where the focus rests; the next one moves it.
        const moveKey = [Qt.Key_Tab, Qt.Key_Backtab, Qt.Key_Up, Qt.Key_Down, Qt.Key_Left, Qt.Key_Right].includes(event.key)
        const wasActive = root.keyboardActive
        root.keyboardActive = true
        if (moveKey && !wasActive) {
            event.accepted = true
            return
        }
        if (root.menu.HandleKey(event.key, event.modifiers))
            event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // Any press with the mouse hides the keyboard ring.
    MouseArea {
        anchors.fill: parent
        z: 100
        acceptedButtons: Qt.AllButtons
        propagateComposedEvents: true
        onPressed: (mouse) => { root.keyboardActive = false; root.forceActiveFocus(); mouse.accepted = false }
    }

    // --- Top bar ----------------------------------------------------------------------------------
    component BarButton: T.AbstractButton {
        id: bar
        property ButtonElement button: null
        property string glyph: ""
        readonly property bool usable: button !== null && button.interactable && button.shown
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        implicitWidth: 44
        implicitHeight: 44
        opacity: usable ? 1 : 0.4
        Accessible.role: Accessible.Button
        Accessible.name: button ? button.label : ""
        onClicked: if (usable) button.Click()
        background: Rectangle {
            radius: width / 2
            color: bar.down ? Theme.backgroundDeep : (bar.hovered ? Theme.card : "transparent")
            border.color: bar.hovered ? Theme.cardBorder : "transparent"
        }
        contentItem: Text {
            text: bar.glyph
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 22
        }
    }

    Item {
        id: topBar
        x: Math.round((root.width - root.contentWidth) / 2)
        width: root.contentWidth
        height: 64

        Row {
            id: leftButtons
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            visible: root.menu.cgButtonsChapterLesson.shown
            BarButton { objectName: "backButton"; button: root.menu.backButton; glyph: "‹" }
            BarButton { objectName: "homeButton"; button: root.menu.homeButton; glyph: "⌂" }
        }

        Column {
            anchors.left: leftButtons.visible ? leftButtons.right : parent.left
            anchors.leftMargin: leftButtons.visible ? Theme.spaceS : 0
            anchors.right: heartButton.left
            anchors.rightMargin: Theme.spaceS
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "levelTitle"
                width: parent.width
                text: root.menu.myMenuLevel === 0 ? "Genuvo" : root.menu.levelTitleText.text
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: root.narrow ? Theme.fontHeading : Theme.fontTitle
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: root.menu.myMenuLevel === 0 ? qsTr("Wähle ein Buch")
                      : root.menu.myMenuLevel === 1 ? qsTr("Wähle ein Kapitel")
                      : root.menu.chapterPanelText.text
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideRight
            }
        }

        // The learner's hearts.
        MenuHeartButton {
            id: heartButton
            objectName: "menuHeart"
            hearts: root.menu.hearts
            focusPolicy: Qt.NoFocus
            anchors.right: levelButton.left
            anchors.rightMargin: Theme.spaceS
            anchors.verticalCenter: parent.verticalCenter
        }

        // The learner's level; opens the profile.
        T.AbstractButton {
            id: levelButton
            objectName: "levelButton"
            readonly property ButtonElement button: root.menu.topBarLevelButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            leftPadding: Theme.spaceM
            rightPadding: Theme.spaceM
            width: levelRow.implicitWidth + leftPadding + rightPadding
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Profil, Level %1").arg(root.menu.topBarLevel.levelText.text)
            onClicked: if (button.interactable) button.Click()
            background: Rectangle {
                radius: height / 2
                color: levelButton.down ? Theme.backgroundDeep : Theme.card
                border.color: Theme.cardBorder
            }
            contentItem: Row {
                id: levelRow
                spacing: Theme.spaceS
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.narrow ? root.menu.topBarLevel.levelText.text : qsTr("Level %1").arg(root.menu.topBarLevel.levelText.text)
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.narrow ? 28 : 64
                    height: 6
                    radius: 3
                    color: Theme.backgroundDeep
                    Rectangle {
                        width: parent.width * root.menu.topBarLevel.experienceBar.fillAmount
                        height: parent.height
                        radius: 3
                        color: Theme.accent
                    }
                }
            }
        }
    }

    // --- The book area: one level at a time ---------------------------------------------------------
    MenuLevel {
        objectName: "bookLevel"
        menu: root.menu
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: root.width
        areaWidth: root.contentWidth
        cellWidth: root.cellWidth
        spacing: root.spacing
        enter: root.enter
        keyboardActive: root.keyboardActive
        levelIndex: 0
        buttons: root.menu.bookButtons
        group: root.menu.bookLevel
    }
    MenuLevel {
        objectName: "chapterLevel"
        menu: root.menu
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: root.width
        areaWidth: root.contentWidth
        cellWidth: root.cellWidth
        spacing: root.spacing
        enter: root.enter
        keyboardActive: root.keyboardActive
        levelIndex: 1
        buttons: root.menu.chapterButtons
        group: root.menu.chapterLevel
    }
    MenuLevel {
        objectName: "lessonLevel"
        menu: root.menu
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: root.width
        areaWidth: root.contentWidth
        cellWidth: root.cellWidth
        spacing: root.spacing
        enter: root.enter
        keyboardActive: root.keyboardActive
        levelIndex: 2
        buttons: root.menu.lessonButtons
        group: root.menu.lessonLevel

        // The own-lessons chapter: create a lesson, and how many may still be made.
        PrimaryButton {
            visible: root.menu.lessonButtonUserCreate.shown
            button: root.menu.lessonButtonUserCreate
            secondary: true
            focusPolicy: Qt.NoFocus
            width: Math.min(parent.width, 420)
        }
        Text {
            visible: root.menu.lessonButtonUserCreateMaxLessons.shown
            width: parent.width
            text: root.menu.lessonButtonUserCreateMaxLessons.text
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
    }

    // --- Overlays -----------------------------------------------------------------------------------
    LessonInfoPanel {
        anchors.fill: parent
        z: 5
        info: root.menu.lessonInfoManager
    }

    Dimmer {
        anchors.fill: parent
        fader: root.menu.fader
        // The dimmer holds the keys while a dialogue is over the menu: Escape closes it.
        onEscapePressed: root.menu.HandleKey(Qt.Key_Escape, 0)
    }

    MenuWordCard { menu: root.menu }
    ProfilePanel { menu: root.menu }
    AchievementPopupDialogue { popup: root.menu.profile.achievementPopup }
    HeartCountDialogue { count: root.menu.hearts.alreadyHaveHeart }
    HeartRefillDialogueView { refill: root.menu.hearts.refillDialogue }

    // The dictionary's search and word card, when the menu has them.
    Loader {
        anchors.fill: parent
        z: 10
        active: root.menu.searchDialogues !== null
        sourceComponent: SearchDialoguesView { dialogues: root.menu.searchDialogues }
    }

    // Where the won crown appears: the top of the screen, in the middle.
    Item {
        x: root.width / 2 - 36
        y: 96
        width: 72
        height: 56
        GeometryReporter { element: root.menu.crownFly.sourceRect }
    }

    // The crown flying onto its lesson (positions in window coordinates; the view fills the window).
    CrownMark {
        objectName: "flyingCrown"
        z: 20
        visible: root.menu.crownFly.shown && (root.menu.crownFly.isFlying || root.menu.crownFly.landed)
        level: root.menu.crownFly.crownQuality + 1
        width: 42
        height: 33
        readonly property point local: root.mapFromItem(null, root.menu.crownFly.flyPosition.x, root.menu.crownFly.flyPosition.y)
        x: local.x - width / 2
        y: local.y - height / 2
        scale: root.menu.crownFly.flyScale
    }

    EffectLayer {
        anchors.fill: parent
        container: root.menu.vfx
    }

    InputBlocker {
        objectName: "menuInputBlocker"
        anchors.fill: parent
        z: 2000
        active: root.menu.inputBlocker.shown
        visible: active
    }
}
