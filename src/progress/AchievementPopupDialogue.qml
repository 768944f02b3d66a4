import QtQuick
import Genuvo

// The profile panel's achievement dialogue (AchievementPopup): the badge large, its title and the
// close button. Escape and the button close it. Place it beside the screen's Dimmer.
//
//   AchievementPopupDialogue { popup: profile.achievementPopup }
DialogueHost {
    id: host
    objectName: "achievementPopup"

    required property AchievementPopup popup
    readonly property bool ready: visible && popup.panel.acceptsInput

    group: popup.panel
    sortOrder: 8
    onEscapePressed: popup.Close()
    onReadyChanged: if (ready) closeButton.forceActiveFocus(Qt.OtherFocusReason)

    DialogueFrame {
        maximumWidth: 380
        title: host.popup.titleText.text
        onCloseRequested: host.popup.Close()
        header: [
            AchievementBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120
                height: 120
                badge: host.popup.child
            }
        ]
        buttons: [
            PrimaryButton { id: closeButton; width: parent.width; button: host.popup.closeButton }
        ]
    }
}
