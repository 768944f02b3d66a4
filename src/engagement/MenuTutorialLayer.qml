import QtQuick
import Genuvo

// The tutorial over the menu: the dialogue of the current step, centred over the dimmed menu.
// While a dialogue shows nothing behind it takes the mouse or the keys; Enter continues, Escape
// asks whether to skip the tutorial, Tab reaches "Tutorial überspringen". It stacks above the
// menu's dialogues and side panels (z 8.5), its heart dialogues (9.5) and the dictionary (10), so
// a step that shows while one of them is open is on top and has the keys; only the two prompts
// (which wait while the tutorial runs) and the crown in flight are above it. The menu mounts it:
//
//   MenuTutorialLayer { menu: root.menu }
ModalLayer {
    id: host
    objectName: "menuTutorialLayer"

    required property MenuScreenController menu
    // The manager lives from the loading screen on; tests may hand their own.
    property TutorialManager tutorial: Tutorials.manager
    readonly property TutorialChild dialogue: tutorial && tutorial.shownDialogue
                                              && !tutorial.shownDialogue.isGame ? tutorial.shownDialogue : null

    z: 11
    visible: dialogue !== null
    onEscapePressed: host.tutorial.HandleKey(Qt.Key_Escape, 0)
    onKeyPressed: (key, modifiers) => host.tutorial.HandleKey(key, modifiers)

    // A dialogue or panel of the menu is open (drawn above the menu's dimmer).
    readonly property bool overMenuDialogue: menu.lessonInfoOpen || menu.wordInfoOpen || menu.profileOpen
                                             || menu.settingsOpen || menu.infoOpen || menu.infoPopupOpen
                                             || menu.developerOpen
                                             || (menu.searchDialogues !== null
                                                 && (menu.searchDialogues.wordSearchOpen || menu.searchDialogues.wordInfoOpen))

    // The tutorial's background before the round; after it the menu's dimmer is up, under any
    // open dialogue or panel of the menu, so the background then dims that too.
    Rectangle {
        objectName: "tutorialBackground"
        anchors.fill: parent
        color: Theme.dim
        opacity: host.dialogue !== null && (!host.dialogue.isPostGame || host.overMenuDialogue) ? Theme.dimOpacity : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }
    }

    TutorialDialogue {
        tutorial: host.tutorial
        child: host.dialogue
        visible: host.dialogue !== null
        onCloseRequested: host.tutorial.HandleKey(Qt.Key_Escape, 0)
    }
}
