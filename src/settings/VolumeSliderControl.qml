import QtQuick
import QtQuick.Templates as T
import Genuvo

// The volume slider of the settings, bound to a SettingsVolumeSlider. Dragging moves the value
// (the label follows); letting go stores it. The arrow keys move it in steps, Page Up/Down in
// five, Home and End to the ends; releasing the key stores it. While it has the keyboard focus a
// turn of the wheel over it moves it and is stored once the wheel rests; without the focus the
// wheel scrolls what holds it (a panel scrolled by the wheel under the pointer is not changed by
// it). The element decides; the handle follows the element.
//
//   VolumeSliderControl { volume: settings.volume; width: 300 }
T.Slider {
    id: control

    property SettingsVolumeSlider volume: null
    readonly property SliderElement element: volume ? volume.volumeSlider : null
    readonly property bool usable: enabled && element !== null && element.interactable

    from: 0
    to: 1
    live: true
    value: element ? element.value : 0
    focusPolicy: Qt.StrongFocus
    implicitWidth: 240
    implicitHeight: 44
    leftPadding: handleItem.width / 2
    rightPadding: handleItem.width / 2

    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Lautstärke")

    function follow() { control.value = Qt.binding(() => control.element ? control.element.value : 0) }

    onMoved: {
        if (control.usable)
            control.element.SetValueFromUser(control.value)
        follow()
    }
    onPressedChanged: if (!pressed && control.element) control.element.Release()

    function isVolumeKey(key) {
        return key === Qt.Key_Left || key === Qt.Key_Right || key === Qt.Key_Up || key === Qt.Key_Down
            || key === Qt.Key_PageUp || key === Qt.Key_PageDown || key === Qt.Key_Home || key === Qt.Key_End
    }
    Keys.onPressed: (event) => {
        if (!control.volume || !control.isVolumeKey(event.key))
            return
        const k = event.key
        if (k === Qt.Key_Right || k === Qt.Key_Up) control.volume.StepFromUser(1)
        else if (k === Qt.Key_Left || k === Qt.Key_Down) control.volume.StepFromUser(-1)
        else if (k === Qt.Key_PageUp) control.volume.StepFromUser(5)
        else if (k === Qt.Key_PageDown) control.volume.StepFromUser(-5)
        else if (k === Qt.Key_Home) control.volume.SetFromUser(0)
        else if (k === Qt.Key_End) control.volume.SetFromUser(1)
        event.accepted = true
    }
    Keys.onReleased: (event) => {
        if (!control.volume || !control.isVolumeKey(event.key))
            return
        if (!event.isAutoRepeat)
            control.volume.CommitFromUser()
        event.accepted = true
    }
    // Nothing moved by a key stays unstored when the focus goes elsewhere.
    onActiveFocusChanged: if (!activeFocus && control.volume) control.volume.CommitFromUser()

    WheelHandler {
        enabled: control.activeFocus
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: (event) => {
            if (control.volume && control.usable)
                control.volume.WheelFromUser(event.angleDelta.y / 120)
        }
    }

    background: Item {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 8

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.backgroundDeep
            border.color: Theme.cardBorder
            border.width: 1
        }
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: control.usable ? Theme.accent : Theme.disabled
        }
    }

    handle: Rectangle {
        id: handleItem
        x: control.leftPadding + control.visualPosition * control.availableWidth - width / 2
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: 26
        height: 26
        radius: 13
        color: control.pressed ? Theme.accentSoft : Theme.card
        border.color: control.usable ? Theme.accent : Theme.disabled
        border.width: 2

        FocusRing {
            radius: width / 2 + Theme.spaceXs
            visible: control.activeFocus && control.focusReason !== Qt.MouseFocusReason
        }
    }
}
