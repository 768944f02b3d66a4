import QtQuick
import Genuvo

// The info panel of the menu: the app's and the content's versions and the entries of the info popup.
//
//   MenuInfoPanel { menu: view.menu }
MenuSidePanel {
    id: host

    required property MenuScreenController menu

    objectName: "infoPanel"
    group: host.menu.infoCanvasGroup
    title: qsTr("Über Genuvo")
    closeButton: host.menu.infoCloseButton

    Flickable {
        anchors.fill: parent
        contentHeight: infoColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: infoColumn
            width: parent.width
            spacing: Theme.spaceM
            Text {
                width: parent.width
                text: qsTr("Genuvo übt die Artikel deutscher Nomen: der, die, das. Alles bleibt auf deinem Computer.")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "appVersion"
                text: host.menu.appVersion.styledText
                textFormat: Text.StyledText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }
            Text {
                objectName: "databaseVersion"
                text: host.menu.databaseVersion.styledText
                textFormat: Text.StyledText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }
            PrimaryButton {
                objectName: "recommendButton"
                width: infoColumn.width
                button: host.menu.recommendButton
            }
            Repeater {
                model: host.menu.infoEntries
                delegate: PrimaryButton {
                    required property ButtonElement modelData
                    width: infoColumn.width
                    secondary: true
                    button: modelData
                }
            }
        }
    }
}
