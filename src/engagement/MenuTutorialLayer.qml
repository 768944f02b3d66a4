import QtQuick
import Genuvo

// The tutorial over the menu: the dialogue of the current step, centred over the dimmed menu (the
// menu's dimmer, sort order 3, sits just below). While a dialogue shows nothing behind it takes
// the mouse or the keys; Enter continues, Escape asks whether to skip the tutorial, Tab reaches
// "Tutorial überspringen". The menu mounts it above its levels and side panels:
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

    z: 3.5
    visible: dialogue !== null
    onEscapePressed: host.tutorial.HandleKey(Qt.Key_Escape, 0)
    onKeyPressed: (key, modifiers) => host.tutorial.HandleKey(key, modifiers)

    // The tutorial's background before the round (after it the menu's dimmer is up).
    Rectangle {
        objectName: "tutorialBackground"
        anchors.fill: parent
        color: Theme.dim
        opacity: host.dialogue !== null && !host.dialogue.isPostGame ? Theme.dimOpacity : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }
    }

    TutorialDialogue {
        tutorial: host.tutorial
        child: host.dialogue
        visible: host.dialogue !== null
        onCloseRequested: host.tutorial.HandleKey(Qt.Key_Escape, 0)
    }
}
