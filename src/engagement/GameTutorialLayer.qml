import QtQuick
import QtQuick.Window
import Genuvo

// The tutorial inside the tutorial round: the round's dialogues (the first word, the right
// answer, the rule with "Zeitung", the round's end) in the upper part of the screen, so that the
// buttons they talk about stay in sight, and the pointing hands of the round: at the three article
// buttons with their keys 1, 2 and 3, and at the next button with Enter. A dialogue blocks the
// round behind it (Enter continues); the hands do not. The quiz view mounts it over everything of
// the round:
//
//   GameTutorialLayer { game: root.game }
ModalLayer {
    id: host
    objectName: "gameTutorialLayer"

    required property GameController game
    property TutorialManager tutorial: Tutorials.manager
    readonly property TutorialChild dialogue: tutorial && tutorial.shownDialogue
                                              && tutorial.shownDialogue.isGame ? tutorial.shownDialogue : null

    z: 8.5
    active: dialogue !== null
    onEscapePressed: host.tutorial.HandleKey(Qt.Key_Escape, 0)
    onKeyPressed: (key, modifiers) => host.tutorial.HandleKey(key, modifiers)

    // The next-word button of the view the layer is mounted in (found once, by its name).
    property Item nextButton: null
    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    Component.onCompleted: nextButton = findNamed(parent, "nextButton")

    TutorialDialogue {
        tutorial: host.tutorial
        child: host.dialogue
        visible: host.dialogue !== null
        anchors.centerIn: undefined
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: host.height < 700 ? Theme.spaceL : Theme.spaceXxl * 2
        maximumHeight: host.height * 0.6
        onCloseRequested: host.tutorial.HandleKey(Qt.Key_Escape, 0)
    }

    // The hands at the article buttons (where the round reports them in the window).
    Repeater {
        model: host.game ? host.game.answerButtons : []
        delegate: TutorialHand {
            required property AnswerButton modelData
            required property int index
            readonly property rect target: modelData.correctAnswer.rect.windowRect
            readonly property point at: host.mapFromItem(null, target.x + target.width / 2, target.y)
            objectName: "tutorialHandArticle" + index
            visible: host.game.tutorialHandArticles[index].shown && target.width > 0
            tipX: at.x
            tipY: at.y
            label: qsTr("Taste %1").arg(index + 1)
        }
    }
    // The hand at the next button (placed again whenever the layout may have moved it).
    TutorialHand {
        id: nextHand
        objectName: "tutorialHandNext"
        readonly property var layout: host.nextButton
            ? [host.width, host.height, host.nextButton.width, host.nextButton.height, host.nextButton.visible]
            : []
        readonly property point at: {
            nextHand.layout
            // On the button's right part, clear of the article buttons just above it.
            return host.nextButton ? host.nextButton.mapToItem(host, host.nextButton.width * 0.8,
                                                                host.nextButton.height * 0.45) : Qt.point(0, 0)
        }
        visible: host.nextButton !== null && host.game.tutorialHandNext.shown
        tipX: at.x
        tipY: at.y
        label: qsTr("Enter")
        labelSide: "left"
    }
}
