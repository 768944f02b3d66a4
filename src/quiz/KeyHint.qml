import QtQuick
import Genuvo

// A small key cap showing the key that does the same as the control it sits on ("K", "Enter").
Rectangle {
    id: cap

    property string key
    property color textColor: Theme.textMuted

    implicitWidth: Math.max(20, label.implicitWidth + 10)
    implicitHeight: 20
    radius: 6
    color: "transparent"
    border.color: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.45)
    border.width: 1
    Accessible.ignored: true

    Text {
        id: label
        anchors.centerIn: parent
        text: cap.key
        color: cap.textColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontTiny
        font.weight: Font.Medium
    }
}
