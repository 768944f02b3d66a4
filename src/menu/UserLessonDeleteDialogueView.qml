import QtQuick
import Genuvo

// The question before an own lesson is deleted, over the menu's dimmer (sort order 8); the
// lesson's name is drawn as plain text.
//
//   UserLessonDeleteDialogueView { menu: view.menu }
DialogueHost {
    id: host

    required property MenuScreenController menu

    group: host.menu.userLessonDeleteCanvasGroup
    sortOrder: 8
    onEscapePressed: host.menu.userLessonDeleteCancel.Click()
    onBackdropClicked: host.menu.userLessonDeleteCancel.Click()

    DialogueFrame {
        objectName: "userLessonDeleteDialogue"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, maximumWidth)
        title: qsTr("Lektion löschen?")
        badge: "!"
        badgeColor: Theme.error
        focus: true
        onCloseRequested: host.menu.userLessonDeleteCancel.Click()

        Text {
            objectName: "userLessonDeleteName"
            width: parent.width
            wrapMode: Text.Wrap
            // A name from a link is outside input: plain text, never markup.
            textFormat: Text.PlainText
            text: host.menu.userLessonDeleteText.text
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontHeading
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("Die Lektion und ihre Kronen werden gelöscht. Die Wörter bleiben im Wörterbuch.")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        buttons: [
            PrimaryButton {
                objectName: "userLessonDeleteConfirm"
                width: parent.width
                button: host.menu.userLessonDeleteConfirm
            },
            PrimaryButton {
                objectName: "userLessonDeleteCancel"
                width: parent.width
                secondary: true
                focus: true
                button: host.menu.userLessonDeleteCancel
            }
        ]
    }
}
