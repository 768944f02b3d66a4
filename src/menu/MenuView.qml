import QtQuick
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
    MenuTopBar {
        id: topBar
        x: Math.round((root.width - root.contentWidth) / 2)
        width: root.contentWidth
        menu: root.menu
        keyboardActive: root.keyboardActive
        titleLarge: !root.narrow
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
        id: lessonLevelView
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
            id: createButton
            objectName: "ownLessonCreateButton"
            visible: root.menu.lessonButtonUserCreate.shown
            button: root.menu.lessonButtonUserCreate
            secondary: true
            focusPolicy: Qt.NoFocus
            width: Math.min(parent.width, 420)
            MenuKeyRing { menu: root.menu; keyboardActive: root.keyboardActive; id: createRing; element: createButton.button; onRingShownChanged: if (ringShown) lessonLevelView.reveal(createButton) }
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
        // A link that a browser or a message showed: pasted here, it is imported.
        Column {
            id: importBox
            objectName: "importLinkBox"
            visible: root.menu.importLinkField.shown
            width: Math.min(parent.width, 420)
            spacing: Theme.spaceS
            Text {
                width: parent.width
                text: qsTr("Link einfügen")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: qsTr("Hat dir jemand eine Lektion geschickt? Füge den Link hier ein.")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
            OwnLessonNameField {
                id: linkField
                objectName: "importLinkField"
                width: parent.width
                input: root.menu.importLinkField
                accessibleName: qsTr("Link einfügen")
                activeFocusOnTab: false
                // Keys the field does not take go back to the menu (Tab on, Escape out, Enter imports).
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        root.menu.importLinkButton.Click()
                        event.accepted = true
                    } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab || event.key === Qt.Key_Escape) {
                        root.keyboardActive = true
                        root.forceActiveFocus()
                        if (event.key !== Qt.Key_Escape)
                            root.menu.HandleKey(event.key, event.modifiers)
                        event.accepted = true
                    }
                }
                MenuKeyRing { menu: root.menu; keyboardActive: root.keyboardActive; target: root.menu.importLinkField; onRingShownChanged: if (ringShown) lessonLevelView.reveal(importBox) }
            }
            PrimaryButton {
                id: importButton
                objectName: "importLinkButton"
                width: parent.width
                button: root.menu.importLinkButton
                secondary: true
                focusPolicy: Qt.NoFocus
                MenuKeyRing { menu: root.menu; keyboardActive: root.keyboardActive; element: importButton.button; onRingShownChanged: if (ringShown) lessonLevelView.reveal(importBox) }
            }
        }
    }

    // --- Overlays -----------------------------------------------------------------------------------
    // What the first frame does not show is made when it first has to show (LazyLayer): the
    // lesson information, the word card, the profile, the side panels, the dialogues, the prompts
    // and the search. The dimmer, the crown, the tutorial's layer and the effects are always there.
    LazyLayer {
        z: 5
        wanted: root.menu.lessonInfoManager.panel.shown
        view: "qrc:/Genuvo/menu/LessonInfoPanel.qml"
        viewProperties: ({ info: root.menu.lessonInfoManager })
    }

    Dimmer {
        anchors.fill: parent
        fader: root.menu.fader
        // The dimmer holds the keys while a dialogue is over the menu: Escape closes it.
        onEscapePressed: root.menu.HandleKey(Qt.Key_Escape, 0)
    }

    LazyLayer {
        wanted: root.menu.wordInfoPanel.shown
        view: "qrc:/Genuvo/menu/MenuWordCard.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.profile.panel.shown
        view: "qrc:/Genuvo/menu/ProfilePanel.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.settingsCanvasGroup.shown
        view: "qrc:/Genuvo/menu/MenuSettingsPanel.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.infoCanvasGroup.shown
        view: "qrc:/Genuvo/menu/MenuInfoPanel.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.infoPopupCanvasGroup.shown
        view: "qrc:/Genuvo/menu/MenuInfoPopup.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.developerCanvasGroup.shown
        view: "qrc:/Genuvo/menu/MenuDeveloperPanel.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.userLessonCreateDialogue.canvasGroup.shown
        view: "qrc:/Genuvo/ownlessons/UserLessonCreateDialogueView.qml"
        viewProperties: ({ dialogue: root.menu.userLessonCreateDialogue, dims: false })
    }
    LazyLayer {
        wanted: root.menu.userLessonShareDialogue.canvasGroup.shown
        view: "qrc:/Genuvo/ownlessons/UserLessonShareDialogueView.qml"
        viewProperties: ({ dialogue: root.menu.userLessonShareDialogue, dims: false })
    }
    LazyLayer {
        wanted: root.menu.userLessonDeleteCanvasGroup.shown
        view: "qrc:/Genuvo/menu/UserLessonDeleteDialogueView.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.profile.achievementPopup.panel.shown
        view: "qrc:/Genuvo/progress/AchievementPopupDialogue.qml"
        viewProperties: ({ popup: root.menu.profile.achievementPopup })
    }
    LazyLayer {
        wanted: root.menu.hearts.alreadyHaveHeart.panel.shown
        view: "qrc:/Genuvo/progress/HeartCountDialogue.qml"
        viewProperties: ({ count: root.menu.hearts.alreadyHaveHeart })
    }
    LazyLayer {
        wanted: root.menu.hearts.refillDialogue.panel.shown
        view: "qrc:/Genuvo/progress/HeartRefillDialogueView.qml"
        viewProperties: ({ refill: root.menu.hearts.refillDialogue })
    }

    // The dictionary's search and word card, when the menu has them, made when one of them first
    // opens. Until then Ctrl+F (the platform's Find key) opens the search from here; afterwards
    // the search's own view takes the key.
    LazyLayer {
        id: searchLayer
        z: 10
        wanted: root.menu.searchDialogues !== null
                && (root.menu.searchDialogues.wordSearchOpen || root.menu.searchDialogues.wordInfoOpen)
        view: "qrc:/Genuvo/search/SearchDialoguesView.qml"
        viewProperties: ({ dialogues: root.menu.searchDialogues })
    }
    Shortcut {
        sequences: [StandardKey.Find]
        context: Qt.WindowShortcut
        enabled: root.menu.searchDialogues !== null && !searchLayer.kept
        onActivated: root.menu.searchDialogues.OpenSearch()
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
    // Made by its file when a crown first flies (the drawing module it uses is not loaded before).
    Loader {
        id: flyingCrown
        z: 20
        active: root.menu.crownFly.shown
        visible: active && (root.menu.crownFly.isFlying || root.menu.crownFly.landed)
        width: 42
        height: 33
        readonly property point local: root.mapFromItem(null, root.menu.crownFly.flyPosition.x, root.menu.crownFly.flyPosition.y)
        x: local.x - width / 2
        y: local.y - height / 2
        scale: root.menu.crownFly.flyScale
        source: active ? "qrc:/Genuvo/quiz/CrownMark.qml" : ""
        onLoaded: {
            item.objectName = "flyingCrown"
            item.anchors.fill = flyingCrown
            item.level = Qt.binding(() => root.menu.crownFly.crownQuality + 1)
        }
    }

    // The tutorial's dialogues over the levels, the dialogues and the side panels (its own layer).
    MenuTutorialLayer { menu: root.menu }

    // The two prompts, each on its own dimmer.
    Dimmer { fader: root.menu.rateAppFader; onEscapePressed: root.menu.HandleKey(Qt.Key_Escape, 0) }
    Dimmer { fader: root.menu.ownLessonFader; onEscapePressed: root.menu.HandleKey(Qt.Key_Escape, 0) }
    LazyLayer {
        wanted: root.menu.ratePanelCanvasGroup.shown
        view: "qrc:/Genuvo/menu/RatePromptView.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.ratePanelThanksCanvasGroup.shown
        view: "qrc:/Genuvo/menu/RateThanksView.qml"
        viewProperties: ({ menu: root.menu })
    }
    LazyLayer {
        wanted: root.menu.ownLessonCanvasGroup.shown
        view: "qrc:/Genuvo/menu/OwnLessonPromptView.qml"
        viewProperties: ({ menu: root.menu })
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
