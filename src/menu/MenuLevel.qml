import QtQuick
import Genuvo

// One level of the menu's book area: its entries (Menu_Button elements of one list) in a grid of
// menu.columns columns, scrolled to keep the keyboard's entry in view, and an optional footer.
// Shown while it is the menu's level; it slides and fades in with the book area's curve `enter`.
//
//   MenuLevel { menu: view.menu; levelIndex: 1; buttons: menu.chapterButtons; group: menu.chapterLevel
//               areaWidth: ...; cellWidth: ...; spacing: ...; enter: ... }
Flickable {
    id: level

    required property MenuScreenController menu
    property int levelIndex: 0
    property ElementList buttons: null
    property InteractionGroup group: null
    property real areaWidth: width
    property real cellWidth: width
    property real spacing: Theme.spaceM
    property real enter: 1
    property bool keyboardActive: false
    default property alias footer: footerColumn.data
    readonly property bool current: menu.myMenuLevel === levelIndex

    x: current ? (1 - enter) * 48 * menu.slideDirection : 0
    visible: current && group !== null && group.shown
    opacity: current ? enter : 0
    enabled: menu.gameModeCanvasGroup.acceptsInput && group !== null && group.acceptsInput
    contentHeight: levelColumn.implicitHeight + 2 * Theme.spaceL
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // Keeps the keyboard's entry in view.
    function reveal(item) {
        const p = item.mapToItem(levelColumn, 0, 0)
        const top = p.y + levelColumn.y
        if (top < contentY)
            contentY = Math.max(0, top - Theme.spaceM)
        else if (top + item.height > contentY + height)
            contentY = Math.max(0, Math.min(contentHeight - height, top + item.height - height + Theme.spaceM))
    }

    Column {
        id: levelColumn
        x: Math.round((level.width - level.areaWidth) / 2)
        y: Theme.spaceS
        width: level.areaWidth
        spacing: level.spacing

        Grid {
            columns: level.menu.columns
            spacing: level.spacing
            Repeater {
                model: level.buttons
                delegate: MenuEntry {
                    id: entryView
                    required property Menu_Button element
                    entry: element
                    width: level.cellWidth
                    showFocus: level.keyboardActive
                    Connections {
                        target: entryView.entry
                        function onFocusedChanged() {
                            if (entryView.entry.focused && level.current)
                                level.reveal(entryView)
                        }
                    }
                }
            }
        }
        Column {
            id: footerColumn
            width: parent.width
            spacing: level.spacing
        }
    }
}
