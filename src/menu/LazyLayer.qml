import QtQuick

// A layer of a screen that is made the first time it has to show and kept from then on: the
// first frame of the menu does not wait for the dialogues and panels nobody has opened yet. The
// controllers behind it exist from the start as before; only their view waits. The view is named
// by its address, so not even its type (and the files it uses) is loaded before it is needed.
//
//   LazyLayer {
//       wanted: root.menu.profile.panel.shown          // true while the layer has to show
//       view: "qrc:/Genuvo/menu/ProfilePanel.qml"
//       viewProperties: ({ menu: root.menu })          // its required properties
//   }
//
// It fills its parent and stacks among its siblings at the z of the item it made (a DialogueHost's
// sortOrder + 0.5) unless given one, so the made layer sits where it would without the wrapper;
// a ModalLayer inside finds the other layers of the screen through `lazyLayer` (ModalLayer.qml).
Loader {
    id: lazy

    // Whether the layer has to show now; the first true makes it.
    property bool wanted: false
    property url view
    property var viewProperties: ({})
    readonly property bool lazyLayer: true
    // Made once, it stays (a dialogue fading out or opening again needs no new copy).
    property bool kept: false

    function make() {
        if (active && status === Loader.Null && view.toString() !== "")
            setSource(view, viewProperties)
    }

    anchors.fill: parent
    z: item ? item.z : 0
    active: wanted || kept
    onActiveChanged: make()
    Component.onCompleted: make()
    onLoaded: kept = true
}
