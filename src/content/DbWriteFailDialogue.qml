import QtQuick
import Genuvo

// Shown on the loading screen when the dictionary could not be copied into the data folder: what
// happened, the failure's own message, a button that writes an error mail and one that ends the
// app. The app goes no further from here; nothing behind the dialogue reacts. Keyboard: Tab
// between the two buttons, Space or Enter uses the focused one; the mail button has the focus first.
InputBlocker {
    id: root

    property LoadingScreenPanel panel: null

    dimming: Theme.dimOpacity

    DialogueFrame {
        id: frame
        focus: true
        maximumWidth: 480
        badge: "!"
        badgeColor: Theme.error
        title: qsTr("Das Wörterbuch konnte nicht eingerichtet werden")

        // The dialogue's layout can be asked to lay out at once.
        Connections {
            target: root.panel ? root.panel.dbWriteFailDialogueLayout : null
            function onRefreshRequested() { frame.forceLayout() }
        }

        Text {
            width: parent ? parent.width : 0
            text: qsTr("Genuvo konnte sein Wörterbuch nicht in den Datenordner kopieren. Oft ist der Speicher voll: Gib etwas Platz frei und starte Genuvo neu. Hilft das nicht, schick uns die Fehlermeldung.")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            lineHeight: 1.2
            wrapMode: Text.WordWrap
        }

        Rectangle {
            width: parent ? parent.width : 0
            height: message.implicitHeight + 2 * Theme.spaceM
            radius: Theme.radiusS
            color: Theme.backgroundDeep

            Text {
                id: message
                objectName: "dbWriteFailText"
                anchors.fill: parent
                anchors.margins: Theme.spaceM
                text: root.panel ? root.panel.dbWriteFailText.styledText : ""
                textFormat: Text.StyledText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
        }

        buttons: [
            PrimaryButton {
                objectName: "mailButton"
                focus: true
                width: parent ? parent.width : 0
                enabled: root.panel !== null
                text: qsTr("Fehler per E-Mail melden")
                onActivated: root.panel.dbWriteFailMail.SendEmail()
            },
            PrimaryButton {
                objectName: "quitButton"
                width: parent ? parent.width : 0
                secondary: true
                enabled: root.panel !== null
                text: qsTr("Genuvo beenden")
                onActivated: root.panel.quitApp.Quit()
            }
        ]
    }
}
