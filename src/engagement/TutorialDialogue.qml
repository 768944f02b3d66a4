import QtQuick
import Genuvo

// One of Tovik's tutorial dialogues: Tovik beside the title, the text, the keys line and the
// buttons (the main one, and "Tutorial überspringen" in the menu). While the tutorial asks whether
// to skip, the same card asks that instead. Everything comes from the TutorialChild and the
// manager; the buttons only report clicks.
//
//   TutorialDialogue { tutorial: Tutorials.manager; child: tutorial.shownDialogue }
DialogueFrame {
    id: dialogue
    objectName: "tutorialDialogue"

    required property TutorialManager tutorial
    required property TutorialChild child
    readonly property bool asking: tutorial !== null && tutorial.skipQuestionOpen
    // The round's first dialogue shows the word itself, large.
    readonly property bool showsWord: child !== null && child.isGame && child.myStep === 0

    maximumWidth: 500
    title: ""

    header: [
        Row {
            width: parent ? parent.width : 0
            spacing: Theme.spaceM
            Tovik {
                id: tovik
                objectName: "tutorialTovik"
                mascotWidth: dialogue.width < 380 ? 52 : 64
            }
            Text {
                objectName: "tutorialTitle"
                width: parent.width - tovik.width - parent.spacing
                anchors.verticalCenter: tovik.verticalCenter
                text: dialogue.asking ? qsTr("Tutorial überspringen?")
                                      : (dialogue.child ? dialogue.child.myTitle.styledText : "")
                textFormat: Text.StyledText
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontHeading
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text.replace(/<[^>]*>/g, "")
            }
        }
    ]

    Text {
        objectName: "tutorialText"
        width: parent.width
        visible: text !== ""
        text: dialogue.asking
              ? qsTr("Du kannst alles auch selbst entdecken. Das Tutorial kommt dann nicht wieder.")
              : (dialogue.child ? dialogue.child.myText.styledText : "")
        textFormat: Text.StyledText
        color: Theme.text
        font.family: dialogue.showsWord && !dialogue.asking ? Theme.displayFamily : Theme.fontFamily
        font.pixelSize: dialogue.showsWord && !dialogue.asking ? Theme.fontTitle : Theme.fontBody
        horizontalAlignment: dialogue.showsWord && !dialogue.asking ? Text.AlignHCenter : Text.AlignLeft
        lineHeight: 1.15
        wrapMode: Text.WordWrap
    }
    Text {
        objectName: "tutorialKeyHint"
        width: parent.width
        visible: !dialogue.asking && dialogue.child !== null && dialogue.child.keyHint.shown
                 && dialogue.child.keyHint.text !== ""
        text: dialogue.child ? dialogue.child.keyHint.styledText : ""
        textFormat: Text.StyledText
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.WordWrap
    }

    // A handful of confetti over the card while the dialogue's confetti show (the first crown).
    Item {
        id: confetti
        objectName: "tutorialConfetti"
        parent: dialogue
        anchors.fill: parent
        z: 1
        enabled: false
        visible: dialogue.child !== null && dialogue.child.confetti.shown && !dialogue.asking
        property real fall: 0
        NumberAnimation on fall {
            running: confetti.visible
            from: 0
            to: 1
            duration: 1400
            easing.type: Easing.OutQuad
        }
        Repeater {
            model: 18
            Rectangle {
                required property int index
                readonly property real spread: ((index * 37) % 100) / 100
                x: spread * confetti.width
                y: -12 + confetti.fall * (40 + ((index * 53) % 90))
                width: 8
                height: 5
                radius: 1
                rotation: index * 47 + confetti.fall * 180
                opacity: 1 - confetti.fall * 0.8
                color: [Theme.der, Theme.die, Theme.das, Theme.diePlural, Theme.accent][index % 5]
            }
        }
    }

    buttons: [
        PrimaryButton {
            objectName: "tutorialNext"
            width: parent ? parent.width : 0
            visible: !dialogue.asking
            button: dialogue.child ? dialogue.child.nextButton : null
        },
        PrimaryButton {
            objectName: "tutorialSkip"
            width: parent ? parent.width : 0
            secondary: true
            visible: !dialogue.asking && dialogue.child !== null && dialogue.child.skipButton.shown
            button: dialogue.child ? dialogue.child.skipButton : null
        },
        PrimaryButton {
            objectName: "tutorialSkipCancel"
            width: parent ? parent.width : 0
            visible: dialogue.asking
            button: dialogue.tutorial ? dialogue.tutorial.skipCancelButton : null
        },
        PrimaryButton {
            objectName: "tutorialSkipConfirm"
            width: parent ? parent.width : 0
            secondary: true
            visible: dialogue.asking
            button: dialogue.tutorial ? dialogue.tutorial.skipConfirmButton : null
        }
    ]
}
