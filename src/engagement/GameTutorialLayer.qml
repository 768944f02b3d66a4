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
    id: layer
    objectName: "gameTutorialLayer"

    required property GameController game
    property TutorialManager tutorial: Tutorials.manager
    readonly property TutorialChild dialogue: tutorial && tutorial.shownDialogue
                                              && tutorial.shownDialogue.isGame ? tutorial.shownDialogue : null

    z: 8.5
    active: dialogue !== null
    onEscapePressed: layer.tutorial.HandleKey(Qt.Key_Escape, 0)
    onKeyPressed: (key, modifiers) => layer.tutorial.HandleKey(key, modifiers)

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
        tutorial: layer.tutorial
        child: layer.dialogue
        visible: layer.dialogue !== null
        anchors.centerIn: undefined
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: layer.height < 700 ? Theme.spaceL : Theme.spaceXxl * 2
        maximumHeight: layer.height * 0.6
        onCloseRequested: layer.tutorial.HandleKey(Qt.Key_Escape, 0)
    }

    // The hands at the article buttons (where the round reports them in the window).
    Repeater {
        model: layer.game ? layer.game.answerButtons : []
        delegate: TutorialHand {
            required property AnswerButton modelData
            required property int index
            readonly property rect target: modelData.correctAnswer.rect.windowRect
            readonly property point at: layer.mapFromItem(null, target.x + target.width / 2, target.y)
            objectName: "tutorialHandArticle" + index
            visible: layer.game.tutorialHandArticles[index].shown && target.width > 0
            tipX: at.x
            tipY: at.y
            label: qsTr("Taste %1").arg(index + 1)
        }
    }
    // The hand at the next button (placed again whenever the layout may have moved it).
    TutorialHand {
        id: nextHand
        objectName: "tutorialHandNext"
        readonly property var layout: layer.nextButton
            ? [layer.width, layer.height, layer.nextButton.width, layer.nextButton.height, layer.nextButton.visible]
            : []
        readonly property point at: {
            nextHand.layout
            return layer.nextButton ? layer.nextButton.mapToItem(layer, layer.nextButton.width / 2, 0) : Qt.point(0, 0)
        }
        visible: layer.nextButton !== null && layer.game.tutorialHandNext.shown
        tipX: at.x
        tipY: at.y
        label: qsTr("Enter")
    }
}
