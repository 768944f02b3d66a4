import QtQuick
import QtQuick.Shapes
import Genuvo

// A crown: 0 none (an outline), 1 bronze, 2 silver, 3 gold.
Item {
    id: crown

    property int level: 0
    readonly property var fills: ["transparent", "#C58A4E", "#B9BEC6", "#E3B23C"]
    readonly property var edges: [Theme.disabled, "#8E5A2A", "#7E848E", "#A77A14"]
    readonly property var names: [qsTr("keine Krone"), qsTr("Bronze-Krone"), qsTr("Silber-Krone"), qsTr("Gold-Krone")]
    readonly property color fillColor: fills[Math.max(0, Math.min(3, level))]
    readonly property color edgeColor: edges[Math.max(0, Math.min(3, level))]
    readonly property string name: names[Math.max(0, Math.min(3, level))]

    implicitWidth: 112
    implicitHeight: 88

    Accessible.role: Accessible.Graphic
    Accessible.name: name

    Shape {
        anchors.fill: parent
        antialiasing: true
        readonly property real w: width
        readonly property real h: height

        ShapePath {
            strokeColor: crown.edgeColor
            strokeWidth: 3
            fillColor: crown.fillColor
            joinStyle: ShapePath.RoundJoin
            strokeStyle: crown.level === 0 ? ShapePath.DashLine : ShapePath.SolidLine
            dashPattern: [3, 3]
            startX: 0.12 * crown.width; startY: 0.86 * crown.height
            PathLine { x: 0.06 * crown.width; y: 0.26 * crown.height }
            PathLine { x: 0.32 * crown.width; y: 0.52 * crown.height }
            PathLine { x: 0.50 * crown.width; y: 0.12 * crown.height }
            PathLine { x: 0.68 * crown.width; y: 0.52 * crown.height }
            PathLine { x: 0.94 * crown.width; y: 0.26 * crown.height }
            PathLine { x: 0.88 * crown.width; y: 0.86 * crown.height }
            PathLine { x: 0.12 * crown.width; y: 0.86 * crown.height }
        }
    }
    // The jewels on the three points and the band.
    Repeater {
        model: [[0.06, 0.26], [0.50, 0.12], [0.94, 0.26]]
        delegate: Rectangle {
            required property var modelData
            visible: crown.level > 0
            width: crown.width * 0.1
            height: width
            radius: width / 2
            x: modelData[0] * crown.width - width / 2
            y: modelData[1] * crown.height - height / 2
            color: crown.fillColor
            border.color: crown.edgeColor
            border.width: 2
        }
    }
    Rectangle {
        visible: crown.level > 0
        x: 0.2 * crown.width
        y: 0.68 * crown.height
        width: 0.6 * crown.width
        height: 3
        radius: 1.5
        color: crown.edgeColor
        opacity: 0.55
    }
}
