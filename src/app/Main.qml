import QtQuick
import QtQuick.Window
import Genuvo

// The one window. It shows the view of the active screen; the screens themselves (and all their
// state) live in C++.
Window {
    id: root
    width: 430
    height: 860
    minimumWidth: 340
    minimumHeight: 560
    visible: true
    title: "Genuvo"
    color: Theme.background

    // The window's size for the C++ side (WindowMetrics), on start and on every change.
    function reportMetrics() {
        WindowMetrics.Report(root.width, root.height, root.Screen.devicePixelRatio)
    }
    onWidthChanged: reportMetrics()
    onHeightChanged: reportMetrics()
    Screen.onDevicePixelRatioChanged: reportMetrics()
    Component.onCompleted: reportMetrics()

    // While the loading screen works, the views that follow it are compiled in the background, so
    // the menu and the first round appear without the pause of compiling them first.
    property var warmViews: []
    Connections {
        target: Screens
        function onActiveScreenChanged() {
            if (Screens.activeScreen === "Persistant" && root.warmViews.length === 0)
                root.warmViews = [Qt.createComponent("qrc:/Genuvo/menu/MenuScreen.qml", Component.Asynchronous),
                                  Qt.createComponent("qrc:/Genuvo/quiz/GameView.qml", Component.Asynchronous)]
        }
    }

    Loader {
        id: view
        objectName: "screenView"
        anchors.fill: parent
        source: Screens.viewUrl
        focus: true
        onStatusChanged: if (status === Loader.Error) console.warn("could not load view " + source)
    }

    // The results of share-link imports, over every screen.
    DeeplinkDialogues {
        anchors.fill: parent
        links: DeepLinks.manager
    }
}
