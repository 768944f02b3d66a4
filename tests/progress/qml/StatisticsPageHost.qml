import QtQuick
import Genuvo

// The statistics page on the paper background, scrollable as in the profile.
Rectangle {
    id: root

    required property ProgressPage progress
    property alias contentY: flick.contentY
    readonly property real contentHeight: flick.contentHeight

    color: Theme.background

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.implicitHeight + 2 * Theme.spaceL
        clip: true
        StatisticsPage {
            id: page
            objectName: "statisticsPage"
            x: Theme.spaceL
            y: Theme.spaceL
            width: Math.min(flick.width - 2 * Theme.spaceL, 720)
            progress: root.progress
        }
    }
}
