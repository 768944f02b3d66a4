import QtQuick

// A view that fades in over a quarter second, as the app's pop-ins do.
Rectangle {
    id: root
    color: "#F6F0E4"
    property real shown: 0
    NumberAnimation on shown { from: 0; to: 1; duration: 250 }
    // While set, a dot moves back and forth without end.
    property bool pulsing: false
    Rectangle {
        width: 20
        height: 20
        color: "#A15D5D"
        visible: root.pulsing
        SequentialAnimation on x {
            running: root.pulsing
            loops: Animation.Infinite
            NumberAnimation { from: 0; to: 100; duration: 200 }
            NumberAnimation { from: 100; to: 0; duration: 200 }
        }
    }
    Text {
        objectName: "greeting"
        anchors.centerIn: parent
        opacity: root.shown
        text: qsTr("Hallo")
    }
}
