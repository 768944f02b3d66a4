import QtQuick
import Genuvo

// Where the reader is in a scrolling part: a thin bar at the right edge of its parent, shown only
// while the flickable's content is taller than the flickable.
//
//   ScrollMark { flickable: body; anchors.rightMargin: 4 }
Rectangle {
    required property Flickable flickable
    visible: flickable.contentHeight > flickable.height + 1
    anchors.right: parent.right
    y: flickable.y + flickable.visibleArea.yPosition * flickable.height
    width: 4
    height: Math.max(24, flickable.visibleArea.heightRatio * flickable.height)
    radius: 2
    color: Theme.cardBorder
}
