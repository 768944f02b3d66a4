import QtQuick
import Genuvo

// The loading screen "Persistant": the app's name, the progress bar with the status text of the
// current step, and the failure dialogue when the dictionary could not be set up.
Item {
    id: root
    focus: true

    // LoadingScreenPanel of this screen.
    property LoadingScreenPanel panel: Screens.controllers["LoadingScreen"] ?? null

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -parent.height * 0.06
        width: Math.min(parent.width - 2 * Theme.spaceXxl, 360)
        spacing: Theme.spaceXxl

        BrandMark {
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Column {
            width: parent.width
            spacing: Theme.spaceM

            Rectangle {
                id: track
                objectName: "progressTrack"
                width: parent.width
                height: Theme.barHeight
                radius: height / 2
                color: Theme.backgroundDeep

                readonly property real value: root.panel ? root.panel.progressBar.normalizedValue : 0

                Rectangle {
                    id: fill
                    objectName: "progressFill"
                    // Hidden while the bar is nearly empty, so it shows no sliver.
                    visible: root.panel !== null && root.panel.progressBarFill.shown
                    height: parent.height
                    radius: height / 2
                    width: Math.max(height, parent.width * track.value)
                    color: Theme.accent
                    Behavior on width { NumberAnimation { duration: Theme.durationSlow; easing.type: Easing.OutCubic } }
                }
            }

            Text {
                objectName: "loadingText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.panel ? root.panel.loadingText.styledText : ""
                textFormat: Text.StyledText
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }
        }
    }

    // The failure dialogue, made only when the copy has failed: not at every start for its
    // hidden default.
    LazyLayer {
        focus: visible
        visible: root.panel !== null && root.panel.dbWriteFailDialogue.shown
        wanted: visible
        view: "qrc:/Genuvo/content/DbWriteFailDialogue.qml"
        viewProperties: ({ panel: root.panel, focus: true })
    }
}
