import QtQuick
import Genuvo

// Every shared control in each of its states, bound to elements the test owns. Sections flow into
// columns on a wide window and stack on a narrow one; the page scrolls.
Rectangle {
    id: root
    color: Theme.background

    required property ButtonElement primaryElement
    required property ButtonElement offElement
    required property ButtonElement derElement
    required property ButtonElement dieElement
    required property ButtonElement dasElement
    required property ToggleElement toggleOn
    required property ToggleElement toggleOff
    required property ToggleElement toggleLocked
    required property ButtonElement linkElement
    property Animator tovikAnimator: null
    // Without an animator: the pose shown.
    property string tovikPhase: "Show"
    property real tovikProgress: 0.55
    property bool blockerActive: false

    property int activations: 0
    property int backdropClicks: 0
    property int escapes: 0
    property int closeRequests: 0
    property int keysBehind: 0
    property int pressesBehind: 0

    // Keys that reach the gallery itself (nothing in front took them).
    Keys.onPressed: (event) => { root.keysBehind++ }

    component Section: Column {
        property string title
        width: flow.cell
        spacing: Theme.spaceM
        Text {
            text: parent.title
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            font.weight: Font.DemiBold
            color: Theme.textMuted
        }
    }

    Flickable {
        id: page
        objectName: "page"
        anchors.fill: parent
        contentWidth: width
        contentHeight: flow.implicitHeight + 2 * Theme.spaceL + height
        boundsBehavior: Flickable.StopAtBounds

        MouseArea {
            width: page.width
            height: page.contentHeight
            onPressed: root.pressesBehind++
        }

        Flow {
            id: flow
            x: Theme.spaceL
            y: Theme.spaceL
            width: page.width - 2 * Theme.spaceL
            spacing: Theme.spaceXl
            readonly property real cell: width < 760 ? width : Math.min(420, (width - 3 * spacing) / 4)

            Section {
                title: "PrimaryButton"
                PrimaryButton {
                    objectName: "primary"
                    width: parent.width
                    button: root.primaryElement
                    onActivated: root.activations++
                }
                PrimaryButton {
                    objectName: "primaryOff"
                    width: parent.width
                    button: root.offElement
                }
                PrimaryButton {
                    objectName: "secondary"
                    width: parent.width
                    secondary: true
                    text: qsTr("Genuvo beenden")
                    onActivated: root.activations++
                }
                PrimaryButton {
                    width: parent.width
                    text: qsTr("Gedrückt")
                    down: true
                    focusPolicy: Qt.NoFocus
                }
            }

            Section {
                title: "ArticleButton"
                Row {
                    id: answers
                    width: parent.width
                    spacing: Theme.spaceM
                    readonly property real cell: (width - 2 * spacing) / 3
                    ArticleButton {
                        objectName: "der"
                        width: answers.cell
                        button: root.derElement
                        text: "der"; color: Theme.der; shortcut: "1"
                    }
                    ArticleButton {
                        objectName: "die"
                        width: answers.cell
                        button: root.dieElement
                        text: "die"; color: Theme.die; shortcut: "2"
                    }
                    ArticleButton {
                        objectName: "das"
                        width: answers.cell
                        button: root.dasElement
                        text: "das"; color: Theme.das; shortcut: "3"
                        highlighted: true
                    }
                }
                Row {
                    width: parent.width
                    spacing: Theme.spaceM
                    ArticleButton {
                        width: answers.cell
                        text: "der"; color: Theme.der; shortcut: "1"
                        down: true
                        focusPolicy: Qt.NoFocus
                    }
                    ArticleButton {
                        width: answers.cell
                        text: "die"; color: Theme.diePlural
                        focusPolicy: Qt.NoFocus
                    }
                    ArticleButton {
                        width: answers.cell
                        text: "das"; color: Theme.das; shortcut: "3"
                        interactable: false
                        focusPolicy: Qt.NoFocus
                    }
                }
            }

            Section {
                title: "ToggleRow, LinkButton"
                ToggleRow {
                    objectName: "toggleOn"
                    width: parent.width
                    toggle: root.toggleOn
                    label: qsTr("Vibration")
                }
                ToggleRow {
                    objectName: "toggleOff"
                    width: parent.width
                    toggle: root.toggleOff
                    label: qsTr("Ich akzeptiere die Nutzungsbedingungen und habe sie gelesen.")
                }
                ToggleRow {
                    objectName: "toggleLocked"
                    width: parent.width
                    toggle: root.toggleLocked
                    label: qsTr("Gesperrt")
                }
                LinkButton {
                    objectName: "link"
                    width: parent.width
                    button: root.linkElement
                    horizontalAlignment: Text.AlignLeft
                    text: "https://de.wiktionary.org/wiki/Donaudampfschifffahrtsgesellschaft"
                }
                LinkButton {
                    objectName: "mutedLink"
                    muted: true
                    text: qsTr("Nicht jetzt – Genuvo beenden")
                    onActivated: root.activations++
                }
            }

            Section {
                title: "Card, Herzen"
                Card {
                    width: parent.width
                    height: cardText.implicitHeight + 2 * Theme.spaceL
                    Text {
                        id: cardText
                        anchors.fill: parent
                        anchors.margins: Theme.spaceL
                        text: qsTr("die Zeitung, die Zeitungen – Nomen auf -ung sind feminin.")
                        wrapMode: Text.WordWrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        color: Theme.text
                    }
                }
                Row {
                    spacing: Theme.spaceS
                    Repeater {
                        model: ["heart", "heart", "heart-empty"]
                        Image {
                            required property string modelData
                            width: 36
                            height: 36
                            sourceSize: Qt.size(72, 72)
                            source: "qrc:/Genuvo/images/" + modelData + ".svg"
                        }
                    }
                }
            }

            Section {
                title: "Tovik, StreakBadge"
                Item {
                    width: parent.width
                    height: tovik.implicitHeight + Theme.spaceXl
                    Tovik {
                        id: tovik
                        objectName: "tovik"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        width: implicitWidth
                        height: implicitHeight
                        animator: root.tovikAnimator
                        phase: root.tovikAnimator ? root.tovikAnimator.state : root.tovikPhase
                        progress: root.tovikAnimator ? root.tovikAnimator.progress : root.tovikProgress
                        text: qsTr("5 in Folge!")
                    }
                }
            }

            Section {
                title: "DialogueFrame"
                Item {
                    width: parent.width
                    height: 360
                    DialogueFrame {
                        objectName: "dialogue"
                        title: qsTr("Runde abbrechen?")
                        onCloseRequested: root.closeRequests++
                        Text {
                            width: parent ? parent.width : 0
                            text: qsTr("Dein Fortschritt in dieser Runde geht verloren. Die Antworten bis hier sind gespeichert.")
                            wrapMode: Text.WordWrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                            color: Theme.textMuted
                        }
                        buttons: [
                            PrimaryButton {
                                objectName: "dialogueYes"
                                width: parent ? parent.width : 0
                                text: qsTr("Abbrechen")
                            },
                            PrimaryButton {
                                width: parent ? parent.width : 0
                                secondary: true
                                text: qsTr("Weiterspielen")
                            }
                        ]
                    }
                }
            }
        }
    }

    InputBlocker {
        objectName: "blocker"
        active: root.blockerActive
        visible: active
        dimming: Theme.dimOpacity
        onBackdropClicked: root.backdropClicks++
        onEscapePressed: root.escapes++
    }
}
