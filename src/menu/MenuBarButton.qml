import QtQuick
import Genuvo

// A round button of the menu's top bar for one of the controller's buttons: a glyph or an icon
// (qrc:/Genuvo/images/<iconName>.svg), dimmed while the button cannot be pressed, with the
// keyboard's ring.
//
//   MenuBarButton { menu: root.menu; keyboardActive: root.keyboardActive; narrow: root.narrow
//                   button: root.menu.searchButton; iconName: "icon-search" }
ButtonBase {
    id: bar
    required property MenuScreenController menu
    required property bool keyboardActive
    property bool narrow: false
    property ButtonElement button: null
    property string glyph: ""
    property string iconName: ""
    readonly property bool usable: button !== null && button.interactable && button.shown
    visible: button !== null && button.shown
    focusPolicy: Qt.NoFocus
    implicitWidth: bar.narrow ? 38 : 44
    implicitHeight: 44
    opacity: usable ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: button ? button.label : ""
    onClicked: if (usable) button.Click()
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: bar.down ? Theme.backgroundDeep : (bar.hovered ? Theme.card : "transparent")
        border.color: bar.hovered ? Theme.cardBorder : "transparent"
    }
    Item {
        anchors.fill: parent
        Text {
            anchors.centerIn: parent
            visible: bar.iconName === ""
            text: bar.glyph
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 22
        }
        Image {
            anchors.centerIn: parent
            visible: bar.iconName !== ""
            source: bar.iconName !== "" ? "qrc:/Genuvo/images/" + bar.iconName + ".svg" : ""
            sourceSize.width: 22
            sourceSize.height: 22
        }
    }
    MenuKeyRing { menu: bar.menu; keyboardActive: bar.keyboardActive; element: bar.button; radius: width / 2 }
}
