import QtQuick
import Genuvo

// A link in running text: an address (the word's Wiktionary article) or a quiet way out ("Nicht
// jetzt"). Underlined under the pointer and with the keyboard focus; a tap, Space or Enter
// activates it and, when bound, clicks its ButtonElement. Long addresses wrap anywhere.
// (A plain item rather than a Templates button, so that screen readers hear a link: Qt 6.4's
// buttons report themselves as push buttons whatever role is set.)
//
//   LinkButton { button: card.wiktionaryButton; text: card.wiktionaryText.text }
//   LinkButton { text: qsTr("Nicht jetzt – Genuvo beenden"); muted: true; onActivated: quitApp.Quit() }
Item {
    id: link

    property ButtonElement button: null
    property string text
    // Grey instead of the accent colour (for a way out).
    property bool muted: false
    property int horizontalAlignment: Text.AlignHCenter
    property alias font: label.font
    readonly property bool usable: enabled && (button === null || button.interactable)
    readonly property bool hovered: area.containsMouse
    readonly property bool down: area.pressed || keyDown
    property bool keyDown: false
    // The focus came from a click: no ring then.
    property bool focusFromMouse: false

    // The learner used the link while it was usable (after the element's Click()).
    signal activated()

    function activate() {
        if (!usable)
            return false
        if (button)
            button.Click()
        activated()
        return true
    }

    activeFocusOnTab: true
    implicitWidth: label.implicitWidth + 2 * Theme.spaceXs
    implicitHeight: Math.max(32, label.implicitHeight + 2 * Theme.spaceXs)
    onActiveFocusChanged: if (!activeFocus) { focusFromMouse = false; keyDown = false }

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: link.activate()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            link.keyDown = true
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            link.activate()
            event.accepted = true
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat && link.keyDown) {
            link.keyDown = false
            link.activate()
            event.accepted = true
        }
    }

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: Theme.spaceXs
        text: link.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.underline: link.usable && (link.hovered || link.activeFocus)
        color: !link.usable ? Theme.disabled
             : link.muted ? (link.down ? Theme.text : Theme.textMuted)
             : (link.down ? Theme.accentPressed : Theme.focusRing)
        horizontalAlignment: link.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: link.usable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: {
            if (!link.activeFocus) {
                link.focusFromMouse = true
                link.forceActiveFocus(Qt.MouseFocusReason)
            }
        }
        onClicked: link.activate()
    }

    FocusRing { visible: link.activeFocus && !link.focusFromMouse }
}
