import QtQuick
import Genuvo

// A side panel of the menu over its dimmer: a card with a title, the content (which fills the
// card and scrolls itself) and a close button at the foot. Escape or a click beside the card
// closes it through `closeButton`.
//
//   MenuSidePanel { group: menu.settingsCanvasGroup; title: qsTr("Einstellungen")
//                   closeButton: menu.settingsCloseButton; SettingsPanelView { ... } }
DialogueHost {
    id: host

    property string title
    property ButtonElement closeButton: null
    default property alias body: contentArea.data
    readonly property bool narrow: width < 520
    readonly property Item contentArea: contentArea

    // Escape: the close button (a panel with questions of its own asks its owner instead).
    function closeFromKeyboard() {
        if (closeButton)
            closeButton.Click()
    }

    sortOrder: 8
    onEscapePressed: host.closeFromKeyboard()
    onBackdropClicked: if (closeButton) closeButton.Click()

    Card {
        id: card
        elevation: 2
        width: Math.min(host.width - (host.narrow ? 2 * Theme.spaceM : 4 * Theme.spaceL), 600)
        height: Math.min(host.height - (host.narrow ? 2 * Theme.spaceM : 4 * Theme.spaceL), 820)
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }

        Text {
            id: heading
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: host.narrow ? Theme.spaceL : Theme.spaceXl
            text: host.title
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            // A long title takes a second line on a narrow window rather than losing its end.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            id: contentArea
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: heading.bottom
            anchors.bottom: footer.top
            anchors.leftMargin: host.narrow ? Theme.spaceL : Theme.spaceXl
            anchors.rightMargin: host.narrow ? Theme.spaceL : Theme.spaceXl
            anchors.topMargin: Theme.spaceM
            anchors.bottomMargin: Theme.spaceM
            clip: true
        }
        PrimaryButton {
            id: footer
            objectName: "sidePanelClose"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: host.narrow ? Theme.spaceL : Theme.spaceXl
            width: host.narrow ? parent.width - 2 * Theme.spaceL : implicitWidth
            secondary: true
            button: host.closeButton
        }
    }
}
