import QtQuick
import QtQuick.Window
import Genuvo

// The surface of a dialogue: a lifted card, centred in its parent, with an optional round badge,
// the title, an intro block that stays put (`header`), a scrollable body (the default content)
// and the buttons at the bottom (`buttons`, one under the other; put a Row in for side by side).
// It grows with its content up to what the parent leaves (and maximumHeight), then the body
// scrolls; `fillHeight` takes the whole height at once (for long texts). Where even that leaves
// the body less than minimumBodyHeight (a small window), the whole card scrolls as one sheet
// instead. A control that takes the keyboard focus is scrolled into view. On showing it pops in
// (opacity and a little scale, Theme.durationFade) unless `animateIn` is off.
//
// Keys: Page Up/Down and the arrow keys scroll, Escape emits closeRequested() for the owner to
// close the dialogue (or to ignore it); every other key goes on to the owner.
//
//   DialogueFrame {
//       title: qsTr("Runde abbrechen?")
//       onCloseRequested: game.EndRoundToggle()
//       Text { width: parent.width; wrapMode: Text.WordWrap; text: qsTr("...") }
//       buttons: [
//           PrimaryButton { width: parent.width; button: game.abortConfirmButton },
//           PrimaryButton { width: parent.width; secondary: true; button: game.abortCancelButton }
//       ]
//   }
FocusScope {
    id: frame

    property string title
    property int titleSize: Theme.fontHeading
    // A round mark above the title ("!" for a failure); empty for none.
    property string badge: ""
    property color badgeColor: Theme.accent
    property alias header: headerColumn.data
    default property alias content: bodyColumn.data
    property alias buttons: footerColumn.data
    property real maximumWidth: 520
    property real maximumHeight: 100000
    property bool fillHeight: false
    property real minimumBodyHeight: 140
    // The body on paper inside a hairline frame (for texts to read).
    property bool bodyInset: false
    property string bodyObjectName: ""
    property bool animateIn: true
    readonly property Flickable flickable: body
    // The whole card scrolls (the window is too small for a scrolling body between fixed parts).
    readonly property bool sheetScrolls: naturalHeight > availableHeight
        && (!hasBody || fixedHeight + Math.min(minimumBodyHeight, bodyHeight) > availableHeight)

    signal closeRequested()

    // Lays out header, body and buttons at once (a controller's layout refresh).
    function forceLayout() {
        headerColumn.forceLayout()
        bodyColumn.forceLayout()
        footerColumn.forceLayout()
        top.forceLayout()
    }

    // Moves what scrolls by dy pixels, within its bounds.
    function scrollBy(dy) {
        const f = sheetScrolls ? sheet : body
        f.contentY = Math.max(0, Math.min(f.contentHeight - f.height, f.contentY + dy))
    }

    // Scrolls so that `item` (inside the dialogue) is in view, with a little room around it.
    function ensureVisible(item) {
        const f = sheetScrolls ? sheet : body
        let inside = false
        for (let i = item; i; i = i.parent)
            if (i === f.contentItem) { inside = true; break }
        if (!inside || f.contentHeight <= f.height)
            return
        const r = item.mapToItem(f.contentItem, 0, 0, item.width, item.height)
        const room = Theme.spaceM
        if (r.y - room < f.contentY)
            f.contentY = Math.max(0, r.y - room)
        else if (r.y + r.height + room > f.contentY + f.height)
            f.contentY = Math.min(f.contentHeight - f.height, r.y + r.height + room - f.height)
    }

    readonly property real padding: Theme.spaceXl
    readonly property real gap: Theme.spaceL
    readonly property real insetPadding: bodyInset ? Theme.spaceL : 0
    readonly property bool hasBody: bodyColumn.children.length > 0
    readonly property bool hasButtons: footerColumn.children.length > 0
    readonly property real availableHeight: Math.min(maximumHeight, parent ? parent.height - 2 * Theme.spaceXl : 0)
    // Everything but the body, and the body's own height.
    readonly property real fixedHeight: 2 * padding + top.implicitHeight + (hasBody ? gap : 0)
        + (hasButtons ? gap + footerColumn.implicitHeight : 0)
    readonly property real bodyHeight: bodyColumn.implicitHeight + 2 * insetPadding
    readonly property real naturalHeight: fixedHeight + (hasBody ? bodyHeight : 0)

    anchors.centerIn: parent
    width: Math.min(maximumWidth, parent ? parent.width - 2 * Theme.spaceL : 0)
    height: Math.max(0, fillHeight || sheetScrolls ? availableHeight : Math.min(availableHeight, naturalHeight))

    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Keys.onPressed: (event) => {
        const page = (frame.sheetScrolls ? sheet.height : body.height) * 0.9
        if (event.key === Qt.Key_PageDown) frame.scrollBy(page)
        else if (event.key === Qt.Key_PageUp) frame.scrollBy(-page)
        else if (event.key === Qt.Key_Down) frame.scrollBy(40)
        else if (event.key === Qt.Key_Up) frame.scrollBy(-40)
        else if (event.key === Qt.Key_Escape) frame.closeRequested()
        else return
        event.accepted = true
    }

    // The control with the keyboard focus stays in view.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: if (focusedItem) Qt.callLater(frame.ensureVisible, focusedItem)

    onVisibleChanged: if (visible && animateIn) appear.restart()
    Component.onCompleted: if (visible && animateIn) appear.restart()

    Card {
        id: card
        objectName: "dialogueCard"
        anchors.fill: parent
        elevation: 2
        transformOrigin: Item.Center

        ParallelAnimation {
            id: appear
            NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: Theme.durationFade; easing.type: Easing.OutCubic }
            NumberAnimation { target: card; property: "scale"; from: 0.96; to: 1; duration: Theme.durationFade; easing.type: Easing.OutCubic }
        }

        // The sheet holds everything; it scrolls only when the window is too small.
        Flickable {
            id: sheet
            anchors.fill: parent
            contentWidth: width
            contentHeight: frame.sheetScrolls ? frame.naturalHeight : height
            interactive: frame.sheetScrolls
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: top
                y: frame.padding
                x: frame.padding
                width: sheet.width - 2 * frame.padding
                spacing: Theme.spaceM

                Rectangle {
                    visible: frame.badge !== ""
                    width: 48
                    height: 48
                    radius: 24
                    color: frame.badgeColor
                    Text {
                        anchors.centerIn: parent
                        text: frame.badge
                        color: Theme.textOnAccent
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontTitle
                        font.weight: Font.Bold
                    }
                }

                Text {
                    width: parent.width
                    visible: frame.title !== ""
                    text: frame.title
                    color: Theme.text
                    font.family: Theme.displayFamily
                    font.pixelSize: frame.titleSize
                    font.weight: Font.Bold
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Column {
                    id: headerColumn
                    width: parent.width
                    spacing: Theme.spaceM
                    visible: children.length > 0
                }
            }

            Rectangle {
                id: bodyBox
                visible: frame.hasBody
                x: frame.padding
                y: top.y + top.height + frame.gap
                width: sheet.width - 2 * frame.padding
                height: frame.sheetScrolls ? frame.bodyHeight : Math.max(0, sheet.height - frame.fixedHeight)
                radius: Theme.radiusM
                color: frame.bodyInset ? Theme.background : "transparent"
                border.color: frame.bodyInset ? Theme.cardBorder : "transparent"
                border.width: frame.bodyInset ? 1 : 0
                clip: true

                Flickable {
                    id: body
                    objectName: frame.bodyObjectName
                    anchors.fill: parent
                    anchors.margins: frame.insetPadding
                    contentWidth: width
                    contentHeight: bodyColumn.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height + 1

                    Column {
                        id: bodyColumn
                        width: body.width - Theme.spaceS
                        spacing: Theme.spaceM
                    }
                }

                ScrollMark { flickable: body; anchors.rightMargin: frame.bodyInset ? 4 : 0 }
            }

            Column {
                id: footerColumn
                visible: frame.hasButtons
                x: frame.padding
                y: frame.hasBody ? bodyBox.y + bodyBox.height + frame.gap : top.y + top.height + frame.gap
                width: sheet.width - 2 * frame.padding
                spacing: Theme.spaceM
            }
        }

        ScrollMark { flickable: sheet; anchors.rightMargin: 4 }
    }
}
