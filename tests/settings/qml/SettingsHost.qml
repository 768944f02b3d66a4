import QtQuick
import Genuvo

// The settings view inside an owner that counts the Escapes the view leaves to it (as the menu's
// side panel closes itself on them).
FocusScope {
    id: host
    required property SettingsPanel settings
    property int escapesLeft: 0

    Keys.onEscapePressed: host.escapesLeft++

    SettingsPanelView {
        objectName: "hostedSettings"
        anchors.fill: parent
        focus: true
        settings: host.settings
    }
}
