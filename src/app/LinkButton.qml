import QtQuick
import QtQuick.Templates as T
import Genuvo

// A link in running text: an address (the word's Wiktionary article) or a quiet way out ("Nicht
// jetzt"). Underlined under the pointer and with the keyboard focus; a tap, Space or Enter
// activates it and, when bound, clicks its ButtonElement. Long addresses wrap anywhere.
//
//   LinkButton { button: card.wiktionaryButton; text: card.wiktionaryText.text; onActivated: card.OpenURL() }
//   LinkButton { text: qsTr("Nicht jetzt – Genuvo beenden"); muted: true; onActivated: quitApp.Quit() }
T.AbstractButton {
    id: link

    property ButtonElement button: null
    // Grey instead of the accent colour (for a way out).
    property bool muted: false
    property int horizontalAlignment: Text.AlignHCenter
    readonly property bool usable: enabled && (button === null || button.interactable)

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

    focusPolicy: Qt.StrongFocus
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(32, implicitContentHeight + topPadding + bottomPadding)
    padding: Theme.spaceXs
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSmall

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: link.activate()

    onClicked: link.activate()
    Keys.onReturnPressed: link.activate()
    Keys.onEnterPressed: link.activate()

    contentItem: Text {
        text: link.text
        font.family: link.font.family
        font.pixelSize: link.font.pixelSize
        font.underline: link.usable && (link.hovered || link.activeFocus)
        color: !link.usable ? Theme.disabled
             : link.muted ? (link.down ? Theme.text : Theme.textMuted)
             : (link.down ? Theme.accentPressed : Theme.focusRing)
        horizontalAlignment: link.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    }

    FocusRing { visible: link.activeFocus && link.focusReason !== Qt.MouseFocusReason }
}
