import QtQuick
import Genuvo

// The developer tools in a side panel of the menu (a run with --developer).
//
//   MenuDeveloperPanel { menu: view.menu }
MenuSidePanel {
    id: host

    required property MenuScreenController menu

    objectName: "developerPanel"
    group: host.menu.developerCanvasGroup
    title: qsTr("Entwicklerwerkzeuge")
    closeButton: host.menu.developerCloseButton
    Loader {
        id: developerView
        anchors.fill: parent
        function load() {
            if (host.menu.developerTools !== null && host.menu.developerViewUrl.toString() !== "" && !item)
                setSource(host.menu.developerViewUrl, { helper: host.menu.developerTools })
        }
        Component.onCompleted: load()
        Connections {
            target: host.menu
            function onDeveloperToolsChanged() { developerView.load() }
        }
    }
}
