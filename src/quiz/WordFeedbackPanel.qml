import QtQuick
import Genuvo

// The dialogue for reporting a fault in a word (opened from the word card). Sending the report
// comes with a later version; for now it names the word and closes.
DialogueHost {
    id: host
    objectName: "wordFeedbackDialogue"

    required property GameController game
    readonly property WordFeedbackDialogue dialogue: game.wordFeedback

    group: dialogue.group
    sortOrder: 1
    onEscapePressed: game.HandleKey(Qt.Key_Escape, 0)

    DialogueFrame {
        maximumWidth: 440
        title: qsTr("Fehler im Wort melden")
        animateIn: false
        onCloseRequested: host.game.HandleKey(Qt.Key_Escape, 0)

        Text {
            width: parent.width
            text: host.dialogue.wordLine.text
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
        Text {
            width: parent.width
            text: qsTr("Das Melden von Fehlern per E-Mail kommt mit einer späteren Version von Genuvo.")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.WordWrap
        }

        buttons: [
            PrimaryButton {
                objectName: "wordFeedbackClose"
                width: parent.width
                secondary: true
                button: host.dialogue.closeButton
            }
        ]
    }
}
