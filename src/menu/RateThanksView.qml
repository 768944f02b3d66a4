import QtQuick
import Genuvo

// The thank-you panel of the rating prompt.
//
//   RateThanksView { menu: view.menu }
DialogueHost {
    id: host

    required property MenuScreenController menu

    group: host.menu.ratePanelThanksCanvasGroup
    sortOrder: 12
    onEscapePressed: host.menu.rateThanksCloseButton.Click()
    DialogueFrame {
        objectName: "rateThanks"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, maximumWidth)
        title: qsTr("Danke!")
        badge: "♥"
        badgeColor: Theme.success
        focus: true
        onCloseRequested: host.menu.rateThanksCloseButton.Click()
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("Schön, dass du Genuvo weiterhilfst. Deine Bewertung hilft anderen, Genuvo zu finden.")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
        buttons: [
            PrimaryButton { objectName: "rateThanksClose"; width: parent.width; button: host.menu.rateThanksCloseButton; focus: true }
        ]
    }
}
