import QtQuick
import Genuvo

// Shown on the loading screen when the dictionary could not be copied into the data folder: what
// happened, the failure's own message, a button that writes an error mail and one that ends the
// app. The app goes no further from here. Keyboard: Tab between the two buttons, Space or Enter
// uses the focused one; the mail button has the focus first.
FocusScope {
    id: root
    focus: true

    property var panel: null   // LoadingScreenPanel

    Rectangle {
        anchors.fill: parent
        color: Theme.dim
        opacity: Theme.dimOpacity
    }
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, 480)
        height: content.implicitHeight + 2 * Theme.spaceXl
        radius: Theme.radiusL
        color: Theme.card
        border.color: Theme.cardBorder
        border.width: 1

        Column {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spaceXl
            spacing: Theme.spaceL

            // The dialogue's layout can be asked to lay out at once.
            Connections {
                target: root.panel ? root.panel.dbWriteFailDialogueLayout : null
                function onRefreshRequested() { content.forceLayout() }
            }

            Rectangle {
                width: 48
                height: 48
                radius: 24
                color: Theme.error
                Text {
                    anchors.centerIn: parent
                    text: "!"
                    color: Theme.textOnAccent
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.fontTitle
                    font.weight: Font.Bold
                }
            }

            Text {
                width: parent.width
                text: "Das Wörterbuch konnte nicht eingerichtet werden"
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontHeading
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }

            Text {
                width: parent.width
                text: "Genuvo konnte sein Wörterbuch nicht in den Datenordner kopieren. Oft ist der Speicher voll: Gib etwas Platz frei und starte Genuvo neu. Hilft das nicht, schick uns die Fehlermeldung."
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                lineHeight: 1.2
                wrapMode: Text.WordWrap
            }

            Rectangle {
                width: parent.width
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

            Rectangle {
                objectName: "mailButton"
                focus: true
                activeFocusOnTab: true
                Keys.onSpacePressed: if (root.panel) root.panel.dbWriteFailMail.SendEmail()
                Keys.onReturnPressed: if (root.panel) root.panel.dbWriteFailMail.SendEmail()
                Keys.onEnterPressed: if (root.panel) root.panel.dbWriteFailMail.SendEmail()
                width: parent.width
                height: Theme.buttonHeight
                radius: Theme.radiusM
                color: mailArea.pressed ? Theme.accentPressed : Theme.accent

                Text {
                    anchors.centerIn: parent
                    text: "Fehler per E-Mail melden"
                    color: Theme.textOnAccent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.DemiBold
                }
                FocusRing {}
                MouseArea {
                    id: mailArea
                    anchors.fill: parent
                    onClicked: if (root.panel) root.panel.dbWriteFailMail.SendEmail()
                }
            }

            Rectangle {
                objectName: "quitButton"
                activeFocusOnTab: true
                Keys.onSpacePressed: if (root.panel) root.panel.quitApp.Quit()
                Keys.onReturnPressed: if (root.panel) root.panel.quitApp.Quit()
                Keys.onEnterPressed: if (root.panel) root.panel.quitApp.Quit()
                width: parent.width
                height: Theme.buttonHeight
                radius: Theme.radiusM
                color: quitArea.pressed ? Theme.backgroundDeep : Theme.card
                border.color: Theme.cardBorder
                border.width: 1

                Text {
                    anchors.centerIn: parent
                    text: "Genuvo beenden"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.Medium
                }
                FocusRing {}
                MouseArea {
                    id: quitArea
                    anchors.fill: parent
                    onClicked: if (root.panel) root.panel.quitApp.Quit()
                }
            }
        }
    }
}
