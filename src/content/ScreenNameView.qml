import QtQuick
import Genuvo

// Stands in for a screen whose view is not built yet: it shows the screen's name only.
Item {
    id: root

    property string screenName: Screens.activeScreen

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        spacing: Theme.spaceS

        Text {
            objectName: "screenName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screenName
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Dieser Bildschirm kommt mit einer späteren Version."
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }
}
