// Reports where its parent item is drawn, in window coordinates, to a RectElement
// (element.windowRect), so that C++ can place effects at it or fly things between two items.
//
//   Rectangle { id: crownSlot; ...
//       GeometryReporter { element: view.crownRect } }
//
// It reports once the parent is in a window, and again (at most once per event-loop turn)
// whenever the parent moves or resizes, whenever any item above it moves, resizes, scales or
// rotates (a Flickable's content moving included), when an item above it gets a new parent, and
// when the window resizes. It listens to change signals only: nothing is polled per frame.
// Transforms set through `transform:` lists are not followed.
import QtQuick
import Genuvo

Item {
    id: reporter

    required property RectElement element

    width: 0
    height: 0
    visible: false

    // Items whose change signals are connected now, and the window whose size is followed.
    property var _watched: []
    property QtObject _window: null

    function report() {
        const target = reporter.parent
        if (!reporter.element || !target || !target.Window.window)
            return
        reporter.element.ReportWindowRect(target.mapToItem(null, 0, 0, target.width, target.height))
    }

    function _schedule() {
        Qt.callLater(reporter.report)
    }

    function _unwire() {
        for (const item of reporter._watched) {
            if (!item)
                continue
            item.xChanged.disconnect(reporter._schedule)
            item.yChanged.disconnect(reporter._schedule)
            item.widthChanged.disconnect(reporter._schedule)
            item.heightChanged.disconnect(reporter._schedule)
            item.scaleChanged.disconnect(reporter._schedule)
            item.rotationChanged.disconnect(reporter._schedule)
            item.parentChanged.disconnect(reporter._rewire)
        }
        reporter._watched = []
        if (reporter._window) {
            reporter._window.widthChanged.disconnect(reporter._schedule)
            reporter._window.heightChanged.disconnect(reporter._schedule)
            reporter._window = null
        }
    }

    function _rewire() {
        reporter._unwire()
        const watched = []
        for (let item = reporter.parent; item; item = item.parent) {
            item.xChanged.connect(reporter._schedule)
            item.yChanged.connect(reporter._schedule)
            item.widthChanged.connect(reporter._schedule)
            item.heightChanged.connect(reporter._schedule)
            item.scaleChanged.connect(reporter._schedule)
            item.rotationChanged.connect(reporter._schedule)
            item.parentChanged.connect(reporter._rewire)
            watched.push(item)
        }
        reporter._watched = watched
        const window = reporter.Window.window
        if (window) {
            window.widthChanged.connect(reporter._schedule)
            window.heightChanged.connect(reporter._schedule)
            reporter._window = window
        }
        reporter._schedule()
    }

    onParentChanged: reporter._rewire()
    onElementChanged: reporter._schedule()
    Window.onWindowChanged: reporter._rewire()
    Component.onCompleted: reporter._rewire()
    Component.onDestruction: reporter._unwire()
}
