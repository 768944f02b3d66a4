import QtQuick
import Genuvo

// Every shared control in each of its states, bound to elements the test owns.
Rectangle {
    id: root
    color: Theme.background

    required property ButtonElement primaryElement
    required property ButtonElement offElement
    required property ButtonElement derElement
    required property ButtonElement dieElement
    required property ButtonElement dasElement
    property bool blockerActive: false

    property int activations: 0
    property int backdropClicks: 0
    property int escapes: 0
    property int keysBehind: 0
    property int wheelsBehind: 0
    property int pressesBehind: 0

    // Keys that reach the gallery itself (nothing in front took them).
    Keys.onPressed: (event) => { root.keysBehind++ }

    Flickable {
        id: page
        objectName: "page"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.spaceL
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: root.wheelsBehind++

        MouseArea {
            width: page.width
            height: page.contentHeight
            onPressed: root.pressesBehind++
        }

        Column {
            id: column
            x: Theme.spaceL
            y: Theme.spaceL
            width: Math.min(page.width - 2 * Theme.spaceL, 720)
            spacing: Theme.spaceL

            Text {
                text: "Steuerelemente"
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                color: Theme.text
            }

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

            Row {
                id: answers
                width: parent.width
                spacing: Theme.spaceM
                readonly property real cell: (width - 2 * spacing) / 3
                ArticleButton {
                    objectName: "der"
                    width: answers.cell
                    button: root.derElement
                    text: "der"; articleColor: Theme.der; keyHint: "1"
                }
                ArticleButton {
                    objectName: "die"
                    width: answers.cell
                    button: root.dieElement
                    text: "die"; articleColor: Theme.die; keyHint: "2"
                }
                ArticleButton {
                    objectName: "das"
                    width: answers.cell
                    button: root.dasElement
                    text: "das"; articleColor: Theme.das; keyHint: "3"
                    highlighted: true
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
