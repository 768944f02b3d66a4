import QtQuick
import Genuvo

// The content of the settings panel (the menu's side panel frames it).
//
//   SettingsPanelView { settings: menu.settingsPanel }
Item {
    id: root
    objectName: "settingsPanelView"

    required property SettingsPanel settings

    implicitWidth: 360
    implicitHeight: 640
}
