import QtQuick

// One drawn layer of the mascot (Tovik.qml): an SVG filling the mascot's frame, rendered at the
// frame's size in device pixels.
//
//   TovikLayer { source: "qrc:/Genuvo/images/tovik-body.svg"; pixels: mascot.pixels }
Image {
    required property size pixels
    anchors.fill: parent
    sourceSize: pixels
    smooth: true
    asynchronous: false
}
