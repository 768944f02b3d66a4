// Test view: shows the window size as the WindowMetrics singleton knows it.
import QtQuick
import Genuvo

Item {
    id: root
    readonly property real safeWidth: WindowMetrics.safeArea.width

    Rectangle { anchors.fill: parent; color: "#F3EBDD" }
    Text {
        objectName: "size"
        anchors.centerIn: parent
        font.pixelSize: 24
        text: WindowMetrics.width + "x" + WindowMetrics.height
    }
}
