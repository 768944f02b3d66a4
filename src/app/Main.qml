import QtQuick
import QtQuick.Window

Window {
    id: root
    width: 420
    height: 820
    visible: true
    title: "Genuvo"
    color: "#FBF6EE"

    Text {
        anchors.centerIn: parent
        text: "Genuvo"
        font.pixelSize: 32
    }
}
