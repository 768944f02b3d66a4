import QtQuick
import Genuvo

// Stacks one dialogue panel over the screen's dimmer: the panel shows while its InteractionGroup
// does, at the group's opacity, and its controls react only while the group takes input
// (interactable and blocking touches, and so is every group above it). While it shows and its
// group blocks touches, nothing behind it takes mouse, wheel or key input, also while it fades;
// Tab cycles inside it, and Escape (escapePressed) and a click beside the panel's content
// (backdropClicked) go to the operations the screen names.
// Sort orders: 1 quiz dialogues, 3 tutorial, 8 menu dialogues, 9 round-over heart dialogues,
// 12 prompts; the panel draws just above a dimmer of the same order (z = sortOrder + 0.5).
//
//   DialogueHost {
//       group: game.cgWordFeedback
//       sortOrder: 1
//       onEscapePressed: game.WordFeedbackDialogueClose()
//       DialogueFrame { anchors.centerIn: parent; ... }
//   }
ModalLayer {
    id: host

    required property InteractionGroup group
    property int sortOrder: 1
    // The dialogue's items go into the panel.
    default property alias content: panel.data
    readonly property Item panel: panel

    z: sortOrder + 0.5
    visible: group !== null && group.shown
    // A group that lets touches through lets keys and the wheel through too.
    active: group !== null && group.blocksTouches

    Item {
        id: panel
        objectName: "dialoguePanel"
        anchors.fill: parent
        opacity: host.group ? host.group.alpha : 0
        enabled: host.group !== null && host.group.acceptsInput
    }
}
