import QtQuick
import Genuvo

// The app's button base in the ways the views use it: one that takes the focus by Tab and click
// (with the app's ring), one the keyboard never reaches, a disabled one, and the push button
// built on it (Enter too). Each counts its clicks in the root's `clicks` map.
Rectangle {
    id: root
    objectName: "cases"
    color: Theme.background
    property var clicks: ({ strong: 0, noFocus: 0, disabled: 0, primary: 0 })
    function count(name) { const c = Object.assign({}, root.clicks); c[name]++; root.clicks = c }

    component Face: Rectangle {
        required property Item control
        anchors.fill: parent
        radius: Theme.radiusM
        color: control.down ? Theme.backgroundDeep : (control.hovered ? Theme.card : Theme.background)
        border.color: Theme.cardBorder
        Text {
            anchors.centerIn: parent
            text: parent.control.objectName
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            color: Theme.text
        }
    }

    Column {
        x: Theme.spaceL
        y: Theme.spaceL
        width: Math.min(root.width - 2 * Theme.spaceL, 420)
        spacing: Theme.spaceL

        ButtonBase {
            id: strong
            objectName: "strong"
            width: parent.width
            height: 48
            Accessible.name: "Stark"
            onClicked: root.count("strong")
            Face { control: strong }
            FocusRing {
                radius: Theme.radiusM + Theme.spaceXs
                visible: strong.activeFocus && strong.focusReason !== Qt.MouseFocusReason
            }
        }
        ButtonBase {
            id: noFocus
            objectName: "noFocus"
            focusPolicy: Qt.NoFocus
            width: parent.width
            height: 48
            onClicked: root.count("noFocus")
            Face { control: noFocus }
        }
        ButtonBase {
            id: disabled
            objectName: "disabled"
            enabled: false
            width: parent.width
            height: 48
            onClicked: root.count("disabled")
            Face { control: disabled }
        }
        PrimaryButton {
            objectName: "primary"
            width: parent.width
            text: "Weiter"
            onActivated: root.count("primary")
        }
    }
}
