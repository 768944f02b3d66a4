import QtQuick
import Genuvo

// Asks before a round is left early: ending it now earns no crown. Escape goes back to the menu.
DialogueHost {
    id: host
    objectName: "abortDialogue"

    required property GameController game

    group: game.abortDisplay
    sortOrder: 1
    onEscapePressed: game.HandleKey(Qt.Key_Escape, 0)

    // Enter takes the first button at once: it has the focus as soon as the dialogue takes input
    // (before, the focus stayed on the layer and Enter did nothing until a Tab).
    readonly property bool ready: visible && group !== null && group.acceptsInput
    onReadyChanged: if (ready) abortCancel.forceActiveFocus(Qt.TabFocusReason)

    DialogueFrame {
        maximumWidth: 440
        title: qsTr("Runde abbrechen?")
        onCloseRequested: host.game.HandleKey(Qt.Key_Escape, 0)

        Text {
            width: parent.width
            text: qsTr("Wenn du jetzt aufhörst, bekommt die Lektion für diese Runde keine Krone. "
                       + "Deine Antworten bis hierher bleiben gespeichert.")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.WordWrap
        }

        // Playing on is the highlighted choice and comes first; ending the round is the quiet one.
        buttons: [
            PrimaryButton {
                id: abortCancel
                objectName: "abortCancelButton"
                width: parent.width
                button: host.game.abortCancelButton
            },
            PrimaryButton {
                objectName: "abortConfirmButton"
                width: parent.width
                secondary: true
                button: host.game.abortConfirmButton
            }
        ]
    }
}
