// Test view: items at several depths, each reporting its window rectangle to a RectElement.
import QtQuick
import Genuvo

Item {
    id: root
    required property RectElement cardRect
    required property RectElement cornerRect
    required property RectElement rowRect

    Rectangle {
        objectName: "outer"
        x: 20; y: 30; width: 200; height: 200
        color: "#F3EBDD"
        Item {
            objectName: "middle"
            x: 10; y: 5; width: 150; height: 150
            Rectangle {
                objectName: "card"
                x: 4; y: 6; width: 50; height: 40
                color: "#A15D5D"
                GeometryReporter { element: root.cardRect }
            }
        }
    }

    // Sits at the bottom right corner: moves when the window (and the root with it) resizes.
    Rectangle {
        objectName: "corner"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 30; height: 20
        color: "#6D6DA1"
        GeometryReporter { element: root.cornerRect }
    }

    Flickable {
        objectName: "list"
        x: 0; y: 300; width: 200; height: 100
        contentHeight: 1000
        clip: true
        Rectangle {
            objectName: "row"
            y: 400; width: 200; height: 30
            color: "#5FA15F"
            GeometryReporter { element: root.rowRect }
        }
    }

    Rectangle {
        objectName: "other"
        x: 250; y: 250; width: 80; height: 80
        color: "#B0853A"
    }
}
