// Test view: two overlapping layers drawn in the order of their canvases, and a panel whose
// input handling follows its interaction group.
import QtQuick
import Genuvo

Item {
    id: root
    required property CanvasElement back
    required property CanvasElement front
    required property InteractionGroup group

    Rectangle { anchors.fill: parent; z: -100; color: "#F3EBDD" }

    // Declared first, so it is below the other one while both sort orders are equal.
    Rectangle {
        objectName: "backLayer"
        z: root.back.sortOrder
        x: 0; y: 0; width: 100; height: 100
        color: "#6D6DA1"
    }
    Rectangle {
        objectName: "frontLayer"
        z: root.front.sortOrder
        x: 50; y: 50; width: 100; height: 100
        color: "#5FA15F"
    }

    Item {
        objectName: "panel"
        y: 200; width: 100; height: 40
        enabled: root.group.acceptsInput
        opacity: root.group.alpha
    }
}
