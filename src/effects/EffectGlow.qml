import QtQuick

// A soft round glow that swells and fades once: three discs of falling opacity, so its edge is
// soft on every scene graph backend (no shader needed).
Item {
    id: glow
    property color color: "#FFE7A3"
    property real startSize: 24
    property real endSize: 130
    property int duration: 420
    property real peakOpacity: 0.5
    property bool paused: false

    property real size: startSize
    opacity: 0

    Repeater {
        model: [[1.0, 0.35], [0.72, 0.55], [0.45, 1.0]]
        delegate: Rectangle {
            required property var modelData
            width: glow.size * modelData[0]
            height: width
            radius: width / 2
            x: -width / 2
            y: -height / 2
            color: glow.color
            opacity: modelData[1]
        }
    }

    ParallelAnimation {
        running: true
        paused: glow.paused
        NumberAnimation { target: glow; property: "size"; to: glow.endSize; duration: glow.duration; easing.type: Easing.OutCubic }
        SequentialAnimation {
            NumberAnimation { target: glow; property: "opacity"; to: glow.peakOpacity; duration: glow.duration * 0.18 }
            NumberAnimation { target: glow; property: "opacity"; to: 0; duration: glow.duration * 0.82; easing.type: Easing.InQuad }
        }
    }
}
