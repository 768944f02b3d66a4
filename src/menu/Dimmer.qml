import QtQuick
import Genuvo

// Draws a FullscreenFaderHelper: black over the whole parent at the dimmer's opacity, at
// z = its sort order (a dialogue that it serves sits above it, see DialogueHost). While it shows
// it eats mouse presses, hover, the wheel and keys, so nothing behind it reacts.
//
//   Dimmer { fader: game.fader }
ModalLayer {
    id: dimmer
    objectName: "dimmer"

    required property FullscreenFaderHelper fader

    z: fader ? fader.faderCanvas.sortOrder : 0
    visible: fader !== null && fader.faderImage.shown

    Rectangle {
        objectName: "dimmerImage"
        anchors.fill: parent
        color: dimmer.fader ? dimmer.fader.faderImage.color : "transparent"
    }
}
