import QtQuick
import QtQuick.Window
import Genuvo

// The quiz screen "Game": the noun large in the middle, the word card under it after the right
// answer (it scrolls when taller than the window), the three article buttons and the next-word
// button at the bottom, always in reach; above them the pause and help buttons, the progress bar
// and the lesson's book, chapter and lesson. Over the round: the wrong-answer flash, Tovik with his
// streak, the pause menu, abort dialogue, help, word-feedback dialogue, the round's end, the
// screen's dimmer and its effects, stacked by their sort order.
//
// Everything is drawn from the controller's elements; keys go to game.HandleKey (the same
// ButtonElement clicks as the mouse), so they act only on controls that could be pressed now.
//
// It is the screen's view as the app loads it (Main.qml's Loader sets no properties, so it takes
// the screen's controller itself); tests hand it a controller of their own:
//   qml.Load(QUrl("qrc:/Genuvo/quiz/GameView.qml"), {{"game", QVariant::fromValue(controller)}});
Item {
    id: root
    objectName: "gameView"

    property GameController game: Screens.controllers["GameController"] ?? null
    // The round-over screen and the round's hearts (src/progress). Without a round-over manager
    // (a controller tested alone) the round's own end panel shows instead.
    property RoundOverManager roundOver: Screens.controllers["RoundOverManager"] ?? null
    property RoundHearts hearts: Screens.controllers["RoundHearts"] ?? null

    focus: true

    // --- Layout ---------------------------------------------------------------------------------
    readonly property bool narrow: width < 440
    readonly property bool compact: height < 700
    readonly property real margin: narrow ? Theme.spaceL : Theme.spaceXl
    readonly property real columnWidth: Math.min(width - 2 * margin, 600)
    readonly property real columnX: Math.round((width - columnWidth) / 2)
    readonly property int heroSize: compact ? 38 : (width >= 900 && height >= 800 ? 64 : Theme.fontHero)

    // --- Keys -----------------------------------------------------------------------------------
    Keys.onPressed: (event) => {
        if (root.game.HandleKey(event.key, event.modifiers)) {
            event.accepted = true
            return
        }
        // Reading a long card from the keyboard.
        const page = flick.height * 0.85
        if (event.key === Qt.Key_PageDown) flick.scrollBy(page)
        else if (event.key === Qt.Key_PageUp) flick.scrollBy(-page)
        else if (event.key === Qt.Key_Down) flick.scrollBy(48)
        else if (event.key === Qt.Key_Up) flick.scrollBy(-48)
        else return
        event.accepted = true
    }

    // A focused control that goes away (the case button with its card for the next word) would
    // keep the keys, or they would end outside the screen: they come back here, to the round.
    function keepKeys() {
        const window = root.Window.window
        if (!window || !root.visible)
            return
        const focused = window.activeFocusItem
        if (focused && focused.visible)
            for (let item = focused; item; item = item.parent)
                if (item === root)
                    return
        root.forceActiveFocus()
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { Qt.callLater(root.keepKeys) }
    }
    Connections {
        target: root.game
        function onCurrentWordChanged() { Qt.callLater(root.keepKeys) }
        function onRoundStateChanged() { Qt.callLater(root.keepKeys) }
        function onPauseStateChanged() { Qt.callLater(root.keepKeys) }
    }

    // The window's state stops the clock while Genuvo is not in front.
    readonly property bool windowActive: Window.active
    onWindowActiveChanged: game.ReportWindowActive(windowActive)
    Component.onCompleted: game.ReportWindowActive(windowActive)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // --- Top bar: pause, lesson, help; the progress bar --------------------------------------------
    Item {
        id: topBar
        objectName: "topBar"
        x: root.columnX
        y: root.compact ? Theme.spaceS : Theme.spaceL
        width: root.columnWidth
        height: barRow.height + Theme.spaceS + progress.height
        visible: root.game.topBarDisplay.shown
        enabled: root.game.topBarDisplay.acceptsInput

        Item {
            id: barRow
            width: parent.width
            height: 44

            QuizIconButton {
                id: menuButton
                objectName: "menuButton"
                anchors.left: parent.left
                anchors.leftMargin: -Theme.spaceS
                anchors.verticalCenter: parent.verticalCenter
                glyph: "menu"
                button: root.game.menuButton
            }

            Column {
                objectName: "lessonLine"
                anchors.left: menuButton.right
                anchors.right: helpButton.left
                anchors.leftMargin: Theme.spaceXs
                anchors.rightMargin: (root.hearts ? 64 : 0) + Theme.spaceXs
                anchors.verticalCenter: parent.verticalCenter
                readonly property var parts: root.game.lessonDisplayText.text.split("\n")
                Accessible.role: Accessible.StaticText
                Accessible.name: parts.join(", ")

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: parent.parts.slice(0, -1).join(" · ")
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTiny
                    elide: Text.ElideMiddle
                    visible: text !== ""
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: parent.parts[parent.parts.length - 1]
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }

            // The hearts: spend one on a wrong answer, or read how many are left.
            Repeater {
                model: root.hearts ? [root.hearts] : []
                delegate: HeartControl {
                    required property RoundHearts modelData
                    objectName: "heartControl"
                    hearts: modelData
                    anchors.right: helpButton.left
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            QuizIconButton {
                id: helpButton
                objectName: "helpButton"
                anchors.right: parent.right
                anchors.rightMargin: -Theme.spaceS
                anchors.verticalCenter: parent.verticalCenter
                glyph: "help"
                button: root.game.helpButton
            }
        }

        QuizProgressBar {
            id: progress
            objectName: "progressBar"
            anchors.top: barRow.bottom
            anchors.topMargin: Theme.spaceS
            width: parent.width
            game: root.game
        }
    }

    // --- The game: noun and card, answer buttons, next-word button ---------------------------------
    Item {
        id: gameArea
        objectName: "gameArea"
        anchors.top: topBar.bottom
        anchors.topMargin: root.compact ? Theme.spaceS : Theme.spaceL
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: root.game.gameDisplay.shown
        enabled: root.game.gameDisplay.acceptsInput
        // On a tall window the noun, the card and the buttons stay together in the middle.
        readonly property real stageInset: Math.max(0, (height - 940) / 2)

        Flickable {
            id: flick
            objectName: "cardScroll"
            x: root.columnX - Theme.spaceS
            width: root.columnWidth + 2 * Theme.spaceS
            anchors.top: parent.top
            anchors.topMargin: gameArea.stageInset
            anchors.bottom: controls.top
            anchors.bottomMargin: Theme.spaceS
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, stack.height + 2 * Theme.spaceS)
            boundsBehavior: Flickable.StopAtBounds
            interactive: root.game.card.wordDisplayScrollRect.scrollingEnabled && contentHeight > height
            readonly property ScrollViewElement element: root.game.card.wordDisplayScrollRect

            function scrollBy(dy) {
                if (!interactive)
                    return
                contentY = Math.max(0, Math.min(contentHeight - height, contentY + dy))
                element.ReportPosition(element.PositionFor(contentY, contentHeight, height))
            }
            onMovementEnded: element.ReportPosition(element.PositionFor(contentY, contentHeight, height))

            // Brings the opened case panels into sight (as much of them as fits).
            function reveal(item) {
                if (!item || !item.visible)
                    return
                const top = item.mapToItem(flick.contentItem, 0, 0).y
                const bottom = top + item.height + Theme.spaceL
                let target = contentY
                if (bottom > contentY + height)
                    target = Math.min(bottom - height, top - Theme.spaceS)
                target = Math.max(0, Math.min(contentHeight - height, target))
                if (target === contentY)
                    return
                revealAnimation.to = target
                revealAnimation.restart()
            }
            NumberAnimation {
                id: revealAnimation
                target: flick
                property: "contentY"
                duration: Theme.durationFade
                easing.type: Easing.OutCubic
                onFinished: flick.element.ReportPosition(
                    flick.element.PositionFor(flick.contentY, flick.contentHeight, flick.height))
            }
            Connections {
                target: root.game.card.caseForms
                function onKasusPanelsVisibleChanged() {
                    if (root.game.card.caseForms.kasusPanelsVisible)
                        revealLater.restart()
                }
            }
            // After the column has laid the panels out.
            Timer {
                id: revealLater
                interval: 40
                onTriggered: flick.reveal(cardView.casePanels)
            }

            // The controller scrolls the card back to its top for every word.
            Connections {
                target: flick.element
                function onPositionChanged() {
                    flick.contentY = flick.element.ContentY(flick.element.verticalNormalizedPosition,
                                                            flick.contentHeight, flick.height)
                }
            }

            Column {
                id: stack
                x: Theme.spaceS
                width: root.columnWidth
                // The noun stands in the middle while it is asked; the card pushes it up.
                y: Math.max(Theme.spaceS, (flick.height - height) / 2)
                spacing: root.compact ? Theme.spaceL : Theme.spaceXl
                Behavior on y { NumberAnimation { duration: Theme.durationFade; easing.type: Easing.OutCubic } }

                NounHero {
                    id: noun
                    objectName: "nounHero"
                    width: parent.width
                    game: root.game
                    fontSize: root.heroSize
                }

                WordCardView {
                    id: cardView
                    objectName: "wordCard"
                    width: parent.width
                    game: root.game
                }
            }
        }

        // Where the card goes on below the visible part.
        Rectangle {
            visible: flick.interactive && flick.contentY < flick.contentHeight - flick.height - 1
            anchors.bottom: flick.bottom
            x: flick.x
            width: flick.width
            height: 24
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0.984, 0.965, 0.933, 0) }
                GradientStop { position: 1; color: Theme.background }
            }
        }

        Column {
            id: controls
            objectName: "controls"
            x: root.columnX
            width: root.columnWidth
            anchors.bottom: parent.bottom
            anchors.bottomMargin: (root.compact ? Theme.spaceM : Theme.spaceXl) + gameArea.stageInset
            spacing: root.compact ? Theme.spaceS : Theme.spaceM

            Row {
                id: answers
                width: parent.width
                spacing: root.narrow ? Theme.spaceS : Theme.spaceM

                Repeater {
                    model: root.game.answerButtons
                    delegate: ArticleButton {
                        required property AnswerButton modelData
                        objectName: "answer" + modelData.buttonIndex
                        width: (answers.width - 2 * answers.spacing) / 3
                        height: root.compact ? 64 : 80
                        font.pixelSize: root.compact ? 28 : 32
                        focusPolicy: Qt.TabFocus
                        button: modelData.button
                        text: modelData.articleText.text
                        color: modelData.articleImage.color
                        shortcut: modelData.shortcut
                        highlighted: modelData.isHighlighted
                        GeometryReporter { element: modelData.correctAnswer.rect }
                    }
                }
            }

            Item {
                width: parent.width
                height: next.height

                // The pulsing highlight of the next-word button.
                Rectangle {
                    objectName: "nextHighlight"
                    anchors.fill: next
                    anchors.margins: -5
                    radius: Theme.radiusM + 5
                    visible: root.game.showNextWordButtonHighlight.image.shown
                    color: "transparent"
                    border.width: 4
                    border.color: root.game.showNextWordButtonHighlight.image.color
                }

                PrimaryButton {
                    id: next
                    objectName: "nextButton"
                    width: parent.width
                    focusPolicy: Qt.TabFocus
                    button: root.game.showNextWordButton
                    text: root.game.showNextWordText.text
                    Accessible.description: qsTr("Eingabe oder Leertaste")

                    KeyHint {
                        key: qsTr("Enter")
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.spaceM
                        anchors.verticalCenter: parent.verticalCenter
                        textColor: next.usable ? Theme.textOnAccent : Theme.card
                    }
                }
            }
        }
    }

    // --- Over the round ------------------------------------------------------------------------
    // The flash after a wrong tap.
    Rectangle {
        objectName: "screenFlash"
        anchors.fill: parent
        z: 0.5
        enabled: false
        visible: root.game.wrongAnswerScreenFlash.flashImage.shown
        color: root.game.wrongAnswerScreenFlash.flashImage.color
    }

    // Tovik with his streak. The backdrop takes taps (they send him off early); the keys reach the
    // controller, which sends him off too.
    Item {
        id: tovikLayer
        objectName: "tovikLayer"
        anchors.fill: parent
        z: 0.8
        readonly property TovikManager manager: root.game.tovik
        visible: manager.tovikBackground.shown || manager.tovikPanel.shown

        Rectangle {
            anchors.fill: parent
            visible: tovikLayer.manager.tovikBackground.shown
            color: tovikLayer.manager.tovikBackground.color
        }
        MouseArea {
            anchors.fill: parent
            enabled: tovikLayer.visible
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onClicked: tovikLayer.manager.tovikBackgroundButton.Click()
            onWheel: (wheel) => { wheel.accepted = true }
        }
        Tovik {
            id: tovik
            objectName: "tovik"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -parent.height * 0.08
            mascotWidth: Math.min(180, root.width * 0.42)
            visible: tovikLayer.manager.tovikPanel.shown
            animator: tovikLayer.manager.animator
            text: tovikLayer.manager.streakText.styledText
            opacity: tovikLayer.manager.animator.values.alpha !== undefined ? tovikLayer.manager.animator.values.alpha : 1
            GeometryReporter { element: tovikLayer.manager.streakEffect.rect }
        }
    }

    // The pause menu's backdrop (also behind the help when it is opened from the top bar).
    ModalLayer {
        id: pauseDim
        objectName: "pauseDim"
        z: 1
        visible: root.game.menuDisplayBackground.shown || root.game.helpDisplay.shown || root.game.abortDisplay.shown
        onEscapePressed: root.game.HandleKey(Qt.Key_Escape, 0)
        Rectangle {
            anchors.fill: parent
            color: Theme.dim
            opacity: pauseDim.visible ? Theme.dimOpacity : 0
            Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }
        }
    }
    PauseMenu { game: root.game }
    AbortDialogue { game: root.game }
    HelpPanel { game: root.game }
    WordFeedbackPanel { game: root.game }
    Repeater {
        model: root.roundOver ? [] : [root.game]
        delegate: RoundEndPanel { game: root.game }
    }
    // The round-over screen with its heart dialogues, and the round's heart dialogues.
    Repeater {
        model: root.roundOver ? [root.roundOver] : []
        delegate: RoundOverPanel {
            required property RoundOverManager modelData
            roundOver: modelData
        }
    }
    Repeater {
        model: root.roundOver ? [root.roundOver] : []
        delegate: HeartCountDialogue {
            required property RoundOverManager modelData
            count: modelData.alreadyHaveHeart
        }
    }
    Repeater {
        model: root.roundOver ? [root.roundOver] : []
        delegate: HeartRefillDialogueView {
            required property RoundOverManager modelData
            refill: modelData.refillDialogue
        }
    }
    Repeater {
        model: root.hearts ? [root.hearts] : []
        delegate: SpendHeartDialogue {
            required property RoundHearts modelData
            spend: modelData.spendHeart
        }
    }
    Repeater {
        model: root.hearts ? [root.hearts] : []
        delegate: InfoHeartDialogue {
            required property RoundHearts modelData
            info: modelData.infoHeart
        }
    }

    // The screen's dimmer (dialogues of other parts dim through it) and its effects.
    Dimmer { fader: root.game.fader }
    GameTutorialLayer { game: root.game }
    EffectLayer {
        anchors.fill: parent
        container: root.game.vfx
    }
}
