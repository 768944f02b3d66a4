import QtQuick
import QtQuick.Templates as T
import Genuvo

// A round "✕" that closes a dialogue through its ButtonElement, with a focus ring and a label for
// screen readers.
T.Button {
    id: control

    required property ButtonElement button
    property string label

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.Click()
    onClicked: button.Click()
    Keys.onReturnPressed: button.Click()
    Keys.onEnterPressed: button.Click()

    background: Rectangle {
        radius: width / 2
        color: control.down ? Theme.backgroundDeep : control.hovered ? Theme.background : "transparent"
        FocusRing { radius: parent.radius + Theme.spaceXs; visible: control.visualFocus }
    }
    contentItem: Text {
        text: "✕"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontHeading
    }
}
