import QtQuick
import Genuvo

// Stands in for a screen whose view is not built yet: it shows the screen's name. Where the
// screen hands over the curriculum holder (the menu, until its own view comes), a button starts
// the lesson played last, or the first lesson, so that a round can be played all the same.
Item {
    id: root

    property string screenName: Screens.activeScreen
    readonly property DataController dataController: Screens.controllers["DataController"] ?? null
    // Asked once: the screen is built afresh each time it is shown.
    readonly property bool hasPreviousLesson: dataController !== null && dataController.HasPreviousLesson()

    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceXl, 360)
        spacing: Theme.spaceS

        Text {
            objectName: "screenName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.screenName
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Dieser Bildschirm kommt mit einer späteren Version.")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }

        Item {
            width: 1
            height: Theme.spaceXl
            visible: playButton.visible
        }
        PrimaryButton {
            id: playButton
            objectName: "playButton"
            visible: root.dataController !== null
            focus: visible
            width: parent.width
            text: root.hasPreviousLesson ? qsTr("Letzte Lektion weiterspielen") : qsTr("Erste Lektion spielen")
            onActivated: root.dataController.PlayLastOrFirstLesson()
        }
    }
}
