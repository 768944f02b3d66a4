import QtQuick
import Genuvo

// The view of the quiz screen "Game": finds the screen's GameController and shows GameView for it.
Item {
    id: screen
    focus: true

    readonly property GameController game: Screens.controllers["GameController"] ?? null

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Loader {
        anchors.fill: parent
        focus: true
        active: screen.game !== null
        sourceComponent: GameView {
            game: screen.game
            focus: true
        }
    }
}
