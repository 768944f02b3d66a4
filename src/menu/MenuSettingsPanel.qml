import QtQuick
import Genuvo

// The settings in a side panel of the menu: the settings part's view, made when the panel first shows.
//
//   MenuSettingsPanel { menu: view.menu }
MenuSidePanel {
    id: host

    required property MenuScreenController menu

    // The reset's question inside the panel takes Escape first (the menu asks the panel).
    function closeFromKeyboard() { host.menu.HandleKey(Qt.Key_Escape, 0) }

    objectName: "settingsPanel"
    group: host.menu.settingsCanvasGroup
    title: qsTr("Einstellungen")
    closeButton: host.menu.settingsCloseButton
    Loader {
        anchors.fill: parent
        // Made when the panel first shows, kept afterwards.
        active: host.visible || status === Loader.Ready
        Component.onCompleted: setSource(host.menu.settingsViewUrl, { settings: host.menu.settingsPanel })
    }
}
