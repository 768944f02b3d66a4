import QtQuick
import QtQuick.Templates as T
import Genuvo

// A switch with its label, bound to a ToggleElement. The whole row is the target: a tap or Space
// flips the element through ToggleFromUser(); the switch shows the element's isOn (`on`), and a
// flip the element refuses springs back. Enter is left to the view (a dialogue's proceed key).
// For screen readers it is a check box with its state.
//
//   ToggleRow { toggle: settings.vibrationToggle; label: qsTr("Vibration") }
T.AbstractButton {
    id: row

    property ToggleElement toggle: null
    // The element's state, as shown.
    property string label
    readonly property bool on: toggle !== null && toggle.isOn
    readonly property bool usable: enabled && toggle !== null && toggle.interactable

    text: label
    focusPolicy: Qt.StrongFocus
    implicitWidth: track.width + Theme.spaceM + labelText.implicitWidth
    implicitHeight: Math.max(44, labelText.implicitHeight + Theme.spaceS)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSmall

    Accessible.name: text

    // The button flips its own `checked` first; the element decides, and `checked` follows it again.
    checkable: true
    checked: on
    onToggled: {
        if (row.usable)
            row.toggle.ToggleFromUser()
        row.checked = Qt.binding(() => row.on)
    }

    background: Rectangle {
        radius: Theme.radiusS
        color: Theme.backgroundDeep
        opacity: row.down && row.usable ? 0.8 : row.hovered && row.usable ? 0.4 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationFast } }
    }

    contentItem: Item {
        Rectangle {
            id: track
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 28
            radius: height / 2
            color: row.on ? Theme.accent : Theme.disabled
            opacity: row.usable ? 1 : 0.5
            Behavior on color { ColorAnimation { duration: Theme.durationFast } }

            Rectangle {
                width: 22
                height: 22
                radius: 11
                y: 3
                x: row.on ? parent.width - width - 3 : 3
                color: Theme.card
                Behavior on x { NumberAnimation { duration: Theme.durationFast; easing.type: Easing.OutCubic } }
            }
        }

        Text {
            id: labelText
            anchors.left: track.right
            anchors.leftMargin: Theme.spaceM
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            color: row.usable ? Theme.text : Theme.textMuted
            font: row.font
            wrapMode: Text.WordWrap
        }
    }

    FocusRing { visible: row.activeFocus && row.focusReason !== Qt.MouseFocusReason }
}
