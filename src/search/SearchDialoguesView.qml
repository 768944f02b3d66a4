import QtQuick
import Genuvo

// The dictionary's two dialogues over the menu: the search, and above it the word card. Ctrl+F
// (the platform's Find key) opens the search with the cursor in the field, wherever the focus is
// in the window; Escape closes the card, then the search.
//
//   SearchDialoguesView { anchors.fill: parent; dialogues: menu.searchDialogues }
Item {
    id: root

    required property WordSearchDialogues dialogues

    Shortcut {
        sequences: [StandardKey.Find]
        context: Qt.WindowShortcut
        onActivated: root.dialogues.OpenSearch()
    }

    SearchPanel {
        id: searchPanel
        anchors.fill: parent
        dialogues: root.dialogues
    }

    WordInfoCard {
        id: card
        anchors.fill: parent
        dialogues: root.dialogues
    }
}
