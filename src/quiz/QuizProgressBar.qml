import QtQuick
import Genuvo

// The round's progress: the bar eases toward the share of words answered right at the first tap
// (the controller moves game.progressBar each frame); its fill is hidden at 5 % or less, and both
// of its colours come from the wrong-answer flash, which tints them red for a moment.
Item {
    id: bar

    required property GameController game
    readonly property real value: game.progressBar.normalizedValue

    implicitHeight: Theme.barHeight

    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Fortschritt der Runde")
    Accessible.description: qsTr("%1 von %2 Wörtern").arg(game.playerRight).arg(game.roundWordCount)

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: Theme.backgroundDeep
        border.color: Theme.cardBorder
        border.width: 1
    }

    Rectangle {
        objectName: "progressFill"
        visible: bar.game.progressBarFill.shown
        x: 0
        y: 0
        height: parent.height
        width: Math.max(height, parent.width * Math.max(0, Math.min(1, bar.value)))
        radius: height / 2
        color: bar.game.wrongAnswerScreenFlash.progressBarImage.color
        clip: true

        // The lighter stripe along the top of the fill.
        Rectangle {
            x: parent.height / 2
            y: 3
            width: Math.max(0, parent.width - parent.height)
            height: Math.max(2, parent.height * 0.22)
            radius: height / 2
            color: bar.game.wrongAnswerScreenFlash.progressBarImageHighlight.color
            opacity: 0.85
        }
    }
}
