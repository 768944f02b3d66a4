import QtQuick
import Genuvo

// The invitation to build an own lesson, over its own dimmer (sort order 12).
//
//   OwnLessonPromptView { menu: view.menu }
DialogueHost {
    id: host

    required property MenuScreenController menu

    group: host.menu.ownLessonCanvasGroup
    sortOrder: 12
    onEscapePressed: host.menu.ownLessonLaterButton.Click()
    DialogueFrame {
        objectName: "ownLessonPrompt"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, maximumWidth)
        title: qsTr("Deine eigene Lektion")
        badge: "+"
        focus: true
        onCloseRequested: host.menu.ownLessonLaterButton.Click()
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("Stell dir aus bis zu 20 Wörtern deine eigene Lektion zusammen – und teile sie als Link mit anderen.")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
        buttons: [
            PrimaryButton { objectName: "ownLessonConfirm"; width: parent.width; button: host.menu.ownLessonConfirmButton; focus: true },
            PrimaryButton { objectName: "ownLessonLater"; width: parent.width; secondary: true; button: host.menu.ownLessonLaterButton },
            PrimaryButton { objectName: "ownLessonNever"; width: parent.width; secondary: true; button: host.menu.ownLessonNeverButton }
        ]
    }
}
