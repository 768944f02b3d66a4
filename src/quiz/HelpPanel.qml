import QtQuick
import Genuvo

// The help of the quiz: how a round works, what the crowns mean and which keys do what. It
// scrolls when it is taller than the window and starts at its top each time it opens. Escape and
// F1 close it.
DialogueHost {
    id: host
    objectName: "helpPanel"

    required property GameController game
    readonly property ScrollViewElement scroll: game.helpDisplayScrollRect

    group: game.helpDisplay
    sortOrder: 1
    z: 1.6 // above the pause menu it may be opened from
    onEscapePressed: game.HandleKey(Qt.Key_Escape, 0)

    // Enter takes the first button at once: it has the focus as soon as the dialogue takes input
    // (before, the focus stayed on the layer and Enter did nothing until a Tab).
    readonly property bool ready: visible && group !== null && group.acceptsInput
    onReadyChanged: if (ready) helpClose.forceActiveFocus(Qt.TabFocusReason)

    component Paragraph: Text {
        width: parent ? parent.width : 0
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        lineHeight: 1.15
        wrapMode: Text.WordWrap
        textFormat: Text.StyledText
    }
    component Heading: Text {
        width: parent ? parent.width : 0
        topPadding: Theme.spaceS
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: Theme.fontBody + 1
        font.weight: Font.Bold
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component KeyLine: Row {
        id: keyLine
        width: parent ? parent.width : 0
        property string keys
        property string meaning
        spacing: Theme.spaceM
        Accessible.role: Accessible.StaticText
        Accessible.name: keys + ": " + meaning
        Text {
            width: 116
            text: keyLine.keys
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }
        Text {
            width: keyLine.width - 116 - keyLine.spacing
            text: keyLine.meaning
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }
    }

    // F1 closes the help, Page Up/Down and the arrows scroll it, wherever the focus is in it.
    Keys.onPressed: (event) => {
        const page = frame.flickable.height * 0.9
        if (event.key === Qt.Key_F1) host.game.HandleKey(event.key, event.modifiers)
        else if (event.key === Qt.Key_PageDown) frame.scrollBy(page)
        else if (event.key === Qt.Key_PageUp) frame.scrollBy(-page)
        else if (event.key === Qt.Key_Down) frame.scrollBy(40)
        else if (event.key === Qt.Key_Up) frame.scrollBy(-40)
    }

    DialogueFrame {
        id: frame
        maximumWidth: 560
        title: qsTr("So spielst du")
        bodyObjectName: "helpBody"
        onCloseRequested: host.game.HandleKey(Qt.Key_Escape, 0)

        Paragraph {
            text: qsTr("Ein Nomen erscheint. Wähle seinen Artikel: <b>der</b>, <b>die</b> oder <b>das</b>.")
        }
        Paragraph {
            text: qsTr("Stimmt er, öffnet sich die Wortkarte: Plural, Aussprache, Übersetzungen, Bedeutung "
                       + "und ein Beispiel, auf Wunsch auch die Fälle (Kasus). Mit „weiter“ kommt das nächste "
                       + "Wort, nach dem letzten beendest du die Runde mit „beenden“.")
        }
        Paragraph {
            text: qsTr("Stimmt er nicht, zählt das als Fehler, und du suchst den richtigen Artikel. Das Wort "
                       + "kommt am Ende der Runde noch einmal – so lange, bis du es auf Anhieb richtig hast. "
                       + "Folgt seine Endung einer Regel, zeigt die Karte sie dir.")
        }
        Paragraph {
            text: qsTr("Die Uhr läuft nur, während ein Wort gefragt wird; beim Lesen der Karte und im Menü steht sie.")
        }

        Heading { text: qsTr("Kronen") }
        Paragraph {
            text: qsTr("Am Ende bekommt die Lektion eine Krone:")
        }
        Paragraph {
            text: qsTr("<b>Gold</b> – ohne einen einzigen Fehler<br><b>Silber</b> – mit höchstens drei Fehlern"
                       + "<br><b>Bronze</b> – mit mehr als drei Fehlern")
        }
        Paragraph {
            text: qsTr("Eine abgebrochene Runde bringt keine Krone.")
        }

        Heading { text: qsTr("Tasten") }
        KeyLine { keys: qsTr("1, 2, 3"); meaning: qsTr("der, die, das (auch auf dem Ziffernblock)") }
        KeyLine { keys: qsTr("Eingabe, Leertaste"); meaning: qsTr("weiter zum nächsten Wort") }
        KeyLine { keys: qsTr("K"); meaning: qsTr("Kasus anzeigen oder verstecken") }
        KeyLine { keys: qsTr("Esc"); meaning: qsTr("Menü öffnen und schließen; schließt auch das oberste Fenster") }
        KeyLine { keys: qsTr("F1"); meaning: qsTr("diese Hilfe") }
        KeyLine { keys: qsTr("Tab"); meaning: qsTr("von Knopf zu Knopf; Eingabe oder Leertaste drückt ihn") }
        KeyLine { keys: qsTr("Bild auf, Bild ab"); meaning: qsTr("in der Hilfe und auf der Wortkarte blättern") }

        buttons: [
            PrimaryButton {
                id: helpClose
                objectName: "helpCloseButton"
                width: parent.width
                button: host.game.helpCloseButton
            }
        ]
    }

    // The controller scrolls the help back to its top when it closes.
    Connections {
        target: host.scroll
        function onPositionChanged() {
            const f = frame.flickable
            f.contentY = host.scroll.ContentY(host.scroll.verticalNormalizedPosition, f.contentHeight, f.height)
        }
    }
}
