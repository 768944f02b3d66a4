import QtQuick
import Genuvo

// Draws every live effect copy of a screen on top of it. Place it last in the screen, filling it:
//   EffectLayer { anchors.fill: parent; container: controller.vfx }
// It never takes input: taps go through to the controls below.
Item {
    id: effectLayer
    required property VFX_Container container

    z: 1000
    enabled: false
    clip: false

    // Where the layer sits in the window (copies are placed in window coordinates).
    property point origin: Qt.point(0, 0)
    function refreshOrigin() { effectLayer.origin = effectLayer.mapToItem(null, 0, 0) }
    onXChanged: refreshOrigin()
    onYChanged: refreshOrigin()
    onWidthChanged: refreshOrigin()
    onHeightChanged: refreshOrigin()
    Component.onCompleted: refreshOrigin()

    Repeater {
        model: effectLayer.container ? effectLayer.container.instances : null
        delegate: EffectView {
            layerOrigin: effectLayer.origin
        }
    }
}
