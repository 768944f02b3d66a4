import QtQuick
import Genuvo

// The app's name with its three articles, as the first screen and the loading screen show it.
Column {
    spacing: Theme.spaceM

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spaceS

        Repeater {
            model: [
                { word: "der", tint: Theme.der },
                { word: "die", tint: Theme.die },
                { word: "das", tint: Theme.das }
            ]
            delegate: Rectangle {
                required property var modelData
                width: 58
                height: 34
                radius: height / 2
                color: modelData.tint
                Text {
                    anchors.centerIn: parent
                    text: parent.modelData.word
                    color: Theme.textOnAccent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Genuvo"
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: Theme.fontHero
        font.weight: Font.Bold
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Der, die, das – Wort für Wort sicherer.")
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
    }
}
