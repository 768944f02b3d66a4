import QtQuick
import QtQuick.Templates as T
import Genuvo

// One translation language of the settings as a chip: filled with a check mark while the
// language is on. A tap or Space flips the element through ToggleFromUser(); a flip the element
// refuses springs back. For screen readers it is a check box with its state.
//
//   LanguageChip { toggle: button.myToggle; label: button.languageName }
T.AbstractButton {
    id: chip

    property ToggleElement toggle: null
    property string label
    readonly property bool on: toggle !== null && toggle.isOn
    readonly property bool usable: enabled && toggle !== null && toggle.interactable

    text: label
    focusPolicy: Qt.StrongFocus
    implicitWidth: Theme.spaceS + mark.width + 6 + nameText.implicitWidth + Theme.spaceXs
    implicitHeight: 40
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSmall

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: on

    checkable: true
    checked: on
    onToggled: {
        if (chip.usable)
            chip.toggle.ToggleFromUser()
        chip.checked = Qt.binding(() => chip.on)
    }

    background: Rectangle {
        radius: height / 2
        color: chip.on ? Theme.accentSoft : Theme.card
        border.color: chip.on ? Theme.accent : Theme.cardBorder
        border.width: chip.on ? 2 : 1
        opacity: chip.usable ? 1 : 0.5
        Behavior on color { ColorAnimation { duration: Theme.durationFast } }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.backgroundDeep
            opacity: chip.down && chip.usable ? 0.7 : chip.hovered && chip.usable && !chip.on ? 0.5 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.durationFast } }
        }
    }

    contentItem: Item {
        Rectangle {
            id: mark
            anchors.left: parent.left
            anchors.leftMargin: Theme.spaceS
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: chip.on ? Theme.accent : "transparent"
            border.color: chip.on ? Theme.accent : Theme.disabled
            border.width: 2
            Behavior on color { ColorAnimation { duration: Theme.durationFast } }

            // The check mark: two strokes.
            Rectangle {
                visible: chip.on
                x: 4; y: 8
                width: 5; height: 2
                radius: 1
                rotation: 45
                color: Theme.textOnAccent
            }
            Rectangle {
                visible: chip.on
                x: 6; y: 7
                width: 9; height: 2
                radius: 1
                rotation: -50
                color: Theme.textOnAccent
            }
        }

        Text {
            id: nameText
            anchors.left: mark.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.rightMargin: Theme.spaceXs
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            color: chip.usable ? Theme.text : Theme.textMuted
            font: chip.font
            elide: Text.ElideRight
        }
    }

    FocusRing {
        radius: height / 2
        visible: chip.activeFocus && chip.focusReason !== Qt.MouseFocusReason
    }
}
