import QtQuick
import Genuvo

// A round button of the quiz's top bar, bound to a ButtonElement: the pause menu ("menu") or the
// help ("help"). Its accessible name is the element's label.
ButtonBase {
    id: control

    property ButtonElement button: null
    property string glyph: "menu"
    readonly property bool usable: enabled && button !== null && button.interactable

    function activate() {
        if (usable)
            button.Click()
    }

    focusPolicy: Qt.TabFocus
    implicitWidth: 44
    implicitHeight: 44

    Accessible.role: Accessible.Button
    Accessible.name: button ? button.label : ""
    Accessible.onPressAction: control.activate()
    onClicked: control.activate()
    Keys.onReturnPressed: control.activate()
    Keys.onEnterPressed: control.activate()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: control.pressed && control.usable ? Theme.backgroundDeep
             : control.hovered && control.usable ? Theme.card : "transparent"
        border.color: control.hovered || control.pressed ? Theme.cardBorder : "transparent"
        border.width: 1
        Behavior on color { ColorAnimation { duration: Theme.durationFast } }
    }

    Item {
        anchors.fill: parent
        opacity: control.usable ? 1 : 0.4
        // Three bars: the pause menu.
        Column {
            visible: control.glyph === "menu"
            anchors.centerIn: parent
            spacing: 4
            Repeater {
                model: 3
                Rectangle { width: 18; height: 2.5; radius: 1.25; color: Theme.text }
            }
        }
        // A question mark in a ring: the help.
        Rectangle {
            visible: control.glyph === "help"
            anchors.centerIn: parent
            width: 22
            height: 22
            radius: 11
            color: "transparent"
            border.color: Theme.text
            border.width: 2
            Text {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -0.5
                text: "?"
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
    }

    FocusRing {
        radius: width / 2 + Theme.spaceXs
        visible: control.activeFocus
    }
}
