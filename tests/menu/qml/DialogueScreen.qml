import QtQuick
import Genuvo

// A screen with one dialogue over its dimmer, as a screen view lays them out: the screen's own
// content behind (it counts the input that reaches it), the Dimmer, and a DialogueHost with a
// card of two buttons. Escape is forwarded to the screen's close button.
Item {
    id: root

    required property FullscreenFaderHelper fader
    required property InteractionGroup group
    required property ButtonElement okButton
    required property ButtonElement closeButton
    // A tutorial step that can open over the dialogue.
    required property InteractionGroup tutorialGroup
    required property ButtonElement tutorialButton

    property int behindPresses: 0
    property int behindWheels: 0
    property int behindKeys: 0
    property int backdropClicks: 0

    // The screen behind: a list that scrolls, taps and keys.
    Rectangle {
        id: screen
        objectName: "screenBehind"
        anchors.fill: parent
        color: Theme.background
        focus: true
        Keys.onPressed: (event) => { root.behindKeys++; event.accepted = true }

        MouseArea {
            anchors.fill: parent
            onPressed: root.behindPresses++
            onWheel: (wheel) => { root.behindWheels++ }
        }

        Column {
            anchors.fill: parent
            anchors.margins: Theme.spaceL
            spacing: Theme.spaceM
            // Buttons of the screen in the Tab chain, before and after the dialogue's.
            Rectangle {
                objectName: "behindButton"
                width: parent.width
                height: 56
                radius: Theme.radiusM
                color: Theme.accentSoft
                activeFocusOnTab: true
                Keys.onPressed: (event) => { root.behindKeys++; event.accepted = true }
                FocusRing {}
            }
            Repeater {
                model: 12
                Rectangle {
                    width: parent.width
                    height: 56
                    radius: Theme.radiusM
                    color: Theme.card
                    border.color: Theme.cardBorder
                    Text {
                        anchors.centerIn: parent
                        text: qsTr("Lektion %1").arg(index + 1)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        color: Theme.text
                    }
                }
            }
        }
    }

    Dimmer {
        fader: root.fader
    }

    DialogueHost {
        objectName: "dialogueHost"
        group: root.group
        sortOrder: 1
        onEscapePressed: root.closeButton.Click()
        onBackdropClicked: root.backdropClicks++

        Rectangle {
            objectName: "dialogueCard"
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * Theme.spaceL, 420)
            height: cardColumn.implicitHeight + 2 * Theme.spaceXl
            radius: Theme.radiusL
            color: Theme.card
            border.color: Theme.cardBorder

            Column {
                id: cardColumn
                anchors.fill: parent
                anchors.margins: Theme.spaceXl
                spacing: Theme.spaceL

                Text {
                    width: parent.width
                    text: qsTr("Wie war das Wort?")
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.fontHeading
                    font.weight: Font.DemiBold
                    color: Theme.text
                    wrapMode: Text.WordWrap
                }
                Text {
                    width: parent.width
                    text: qsTr("Sag uns, ob bei diesem Wort etwas nicht stimmt.")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    color: Theme.textMuted
                    wrapMode: Text.WordWrap
                }

                component CardButton: Rectangle {
                    id: button
                    required property ButtonElement element
                    property string label
                    width: parent.width
                    height: Theme.buttonHeight
                    radius: Theme.radiusM
                    color: Theme.accent
                    activeFocusOnTab: true
                    Keys.onSpacePressed: element.Click()
                    FocusRing {}
                    Text {
                        anchors.centerIn: parent
                        text: button.label
                        color: Theme.textOnAccent
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        font.weight: Font.DemiBold
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: button.element.Click()
                    }
                }

                CardButton {
                    objectName: "okButton"
                    element: root.okButton
                    label: qsTr("Senden")
                }
                CardButton {
                    objectName: "closeButton"
                    element: root.closeButton
                    label: qsTr("Schließen")
                }
            }
        }
    }

    DialogueHost {
        objectName: "tutorialHost"
        group: root.tutorialGroup
        sortOrder: 3
        onEscapePressed: root.tutorialButton.Click()

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.spaceXxl
            width: Math.min(parent.width - 2 * Theme.spaceL, 360)
            height: 120
            radius: Theme.radiusL
            color: Theme.card
            Text {
                anchors.fill: parent
                anchors.margins: Theme.spaceL
                text: qsTr("Tippe auf den richtigen Artikel.")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                color: Theme.text
                wrapMode: Text.WordWrap
            }
            Rectangle {
                objectName: "tutorialOk"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: Theme.spaceM
                width: 96
                height: 40
                radius: Theme.radiusM
                color: Theme.accent
                activeFocusOnTab: true
                Keys.onSpacePressed: root.tutorialButton.Click()
                FocusRing {}
            }
        }
    }

    // A control of the screen that comes after the dialogue in the Tab chain (drawn below it).
    Rectangle {
        objectName: "afterButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spaceL
        width: 48
        height: 48
        radius: 24
        color: Theme.accent
        activeFocusOnTab: true
        Keys.onPressed: (event) => { root.behindKeys++; event.accepted = true }
        FocusRing {}
    }
}
