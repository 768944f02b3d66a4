import QtQuick
import Genuvo

// The pause menu of a round: go on, end the round (through the abort dialogue) or read the help.
// Escape goes on playing, F1 opens the help (both through the controller's keys).
DialogueHost {
    id: host
    objectName: "pauseMenu"

    required property GameController game

    group: game.menuDisplay
    sortOrder: 1
    onEscapePressed: game.HandleKey(Qt.Key_Escape, 0)

    // Enter takes the first button at once: it has the focus as soon as the dialogue takes input
    // (before, the focus stayed on the layer and Enter did nothing until a Tab).
    readonly property bool ready: visible && group !== null && group.acceptsInput
    onReadyChanged: if (ready) resumeButton.forceActiveFocus(Qt.TabFocusReason)

    // F1 (the help) while the focus is on the dialogue or one of its buttons.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F1)
            host.game.HandleKey(event.key, event.modifiers)
    }

    DialogueFrame {
        maximumWidth: 420
        title: qsTr("Pause")
        onCloseRequested: host.game.HandleKey(Qt.Key_Escape, 0)

        Text {
            width: parent.width
            text: qsTr("Die Zeit steht, solange das Menü offen ist.")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }

        buttons: [
            PrimaryButton {
                id: resumeButton
                objectName: "resumeButton"
                width: parent.width
                button: host.game.menuResumeButton
            },
            PrimaryButton {
                objectName: "abortButton"
                width: parent.width
                secondary: true
                button: host.game.menuAbortButton
            },
            PrimaryButton {
                objectName: "menuHelpButton"
                width: parent.width
                secondary: true
                button: host.game.menuHelpButton
                KeyHint {
                    key: "F1"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        ]
    }
}
