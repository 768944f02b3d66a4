import QtQuick
import Genuvo

// The settings view in a blocking layer, as the menu's side panel holds it: the layer keeps the
// keyboard inside it and counts the Escapes left to it (the side panel closes itself on them).
Rectangle {
    id: host
    required property SettingsPanel settings
    property int escapesLeft: 0
    color: Theme.background

    ModalLayer {
        objectName: "layer"
        onEscapePressed: host.escapesLeft++

        SettingsPanelView {
            objectName: "hostedSettings"
            anchors.fill: parent
            anchors.margins: Theme.spaceM
            settings: host.settings
        }
    }
}
