import QtQuick
import Genuvo

// The rating prompt of the menu over its own dimmer (sort order 12).
//
//   RatePromptView { menu: view.menu }
DialogueHost {
    id: host

    required property MenuScreenController menu

    group: host.menu.ratePanelCanvasGroup
    sortOrder: 12
    onEscapePressed: host.menu.rateLaterButton.Click()
    DialogueFrame {
        objectName: "ratePrompt"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, maximumWidth)
        title: qsTr("Gefällt dir Genuvo?")
        badge: "★"
        focus: true
        onCloseRequested: host.menu.rateLaterButton.Click()
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: host.menu.rateText.text
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
        buttons: [
            PrimaryButton { objectName: "rateAccept"; width: parent.width; button: host.menu.rateAcceptButton; focus: true },
            PrimaryButton { objectName: "rateLater"; width: parent.width; secondary: true; button: host.menu.rateLaterButton },
            PrimaryButton { objectName: "rateNever"; width: parent.width; secondary: true; button: host.menu.rateNeverButton }
        ]
    }
}
