import QtQuick
import Genuvo

// A ring around a control of the menu while the keyboard is on it (the controller's focus,
// menu.focusedExtra), once a key has been used.
//
//   MenuKeyRing { menu: root.menu; keyboardActive: root.keyboardActive; element: button.button }
//   MenuKeyRing { menu: root.menu; keyboardActive: root.keyboardActive; target: root.menu.importLinkField }
Rectangle {
    required property MenuScreenController menu
    // The menu's view shows rings only once a key has been used (MenuView.keyboardActive).
    required property bool keyboardActive
    property ButtonElement element: null
    property QtObject target: element
    readonly property bool ringShown: keyboardActive && target !== null && menu.focusedExtra === target
    anchors.fill: parent
    anchors.margins: -Theme.spaceXs
    radius: Theme.radiusM
    color: "transparent"
    border.color: Theme.focusRing
    border.width: Theme.focusRingWidth
    visible: ringShown
}
