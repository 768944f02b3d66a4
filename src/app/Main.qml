import QtQuick
import QtQuick.Window
import Genuvo

Window {
    id: root
    width: 430
    height: 860
    minimumWidth: 340
    minimumHeight: 560
    visible: true
    title: "Genuvo"
    color: Theme.background

    Text {
        anchors.centerIn: parent
        text: "Genuvo"
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: Theme.fontHero
        font.weight: Font.Bold
    }
}
