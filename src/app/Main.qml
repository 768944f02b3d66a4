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

    // While the loading screen works, the menu's view is compiled in the background, so the menu
    // appears without the pause of compiling it first; the round's view follows once the menu has
    // been drawn (the first round is never sooner, and the menu does not wait for it).
    // The pictures of the menu's first frame are decoded in the background at the same time
    // (MenuImageWarmup), until the menu has been drawn with them.
    property var warmViews: []
    property bool warmGameView: false
    property bool warmImages: false
    Connections {
        target: Screens
        function onActiveScreenChanged() {
            if (Screens.activeScreen === "Persistant" && root.warmViews.length === 0) {
                root.warmImages = true
                root.warmViews = [Qt.createComponent("qrc:/Genuvo/menu/MenuScreen.qml", Component.Asynchronous)]
            } else if (Screens.activeScreen === "MenuScreen" && root.warmViews.length === 1) {
                root.warmGameView = true
            }
        }
    }
    Connections {
        target: root
        enabled: root.warmGameView
        function onFrameSwapped() {
            root.warmGameView = false
            root.warmImages = false
            root.warmViews = root.warmViews.concat([Qt.createComponent("qrc:/Genuvo/quiz/GameView.qml", Component.Asynchronous)])
        }
    }
    Loader {
        active: root.warmImages
        source: "qrc:/Genuvo/menu/MenuImageWarmup.qml"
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
