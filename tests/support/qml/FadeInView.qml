import QtQuick

// A view that fades in over a quarter second, as the app's pop-ins do.
Rectangle {
    id: root
    color: "#F6F0E4"
    property real shown: 0
    NumberAnimation on shown { from: 0; to: 1; duration: 250 }
    Text {
        objectName: "greeting"
        anchors.centerIn: parent
        opacity: root.shown
        text: qsTr("Hallo")
    }
}
