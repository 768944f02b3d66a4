import QtQuick
import Genuvo

// The view of the menu screen "MenuScreen": finds the screen's MenuScreenController and shows
// MenuView for it. A focus scope, so the keyboard focus the window's loader gives the screen goes
// on down into the menu.
FocusScope {
    id: screen
    focus: true

    readonly property MenuScreenController menu: Screens.controllers["MenuScreenController"] ?? null

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Loader {
        anchors.fill: parent
        focus: true
        active: screen.menu !== null
        sourceComponent: MenuView {
            menu: screen.menu
            focus: true
        }
    }
}
