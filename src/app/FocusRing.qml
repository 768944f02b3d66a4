import QtQuick
import Genuvo

// Drawn around its parent while the parent has the keyboard focus.
Rectangle {
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -Theme.spaceXs
    radius: Theme.radiusS
    color: "transparent"
    border.color: Theme.focusRing
    border.width: Theme.focusRingWidth
    visible: parent ? parent.activeFocus : false
}
