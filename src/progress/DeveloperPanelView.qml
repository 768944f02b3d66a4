import QtQuick
import Genuvo

// The developer panel's content (shown in the menu's side panel of a developer run).
Item {
    id: view
    objectName: "developerPanel"

    required property StatisticsManagerHelper helper

    implicitWidth: 360
    implicitHeight: 200
}
