import QtQuick
import Genuvo

// The surface of a dialogue: a lifted card, centred in its parent, with an optional round badge,
// the title, an intro block that stays put (`header`), a scrollable body (the default content)
// and the buttons at the bottom (`buttons`, one under the other; put a Row in for side by side).
// It grows with its content up to what the parent leaves (and maximumHeight), then the body
// scrolls; `fillHeight` takes the whole height at once (for long texts). On showing it pops in
// (opacity and a little scale, Theme.durationFade) unless `animateIn` is off.
//
// Keys: Page Up/Down and the arrow keys scroll the body, Escape emits closeRequested() for the
// owner to close the dialogue (or to ignore it); every other key goes on to the owner.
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
    // The body on paper inside a hairline frame (for texts to read).
    property bool bodyInset: false
    property string bodyObjectName: ""
    property bool animateIn: true
    readonly property Flickable flickable: body

    signal closeRequested()

    // Lays out header, body and buttons at once (a controller's layout refresh).
    function forceLayout() {
        headerColumn.forceLayout()
        bodyColumn.forceLayout()
        footerColumn.forceLayout()
        top.forceLayout()
    }

    // Moves the body by dy pixels, within its bounds.
    function scrollBy(dy) {
        body.contentY = Math.max(0, Math.min(body.contentHeight - body.height, body.contentY + dy))
    }

    readonly property real padding: Theme.spaceXl
    readonly property real gap: Theme.spaceL
    readonly property real insetPadding: bodyInset ? Theme.spaceL : 0
    readonly property bool hasBody: bodyColumn.children.length > 0
    readonly property bool hasButtons: footerColumn.children.length > 0
    readonly property real availableHeight: Math.min(maximumHeight, parent ? parent.height - 2 * Theme.spaceXl : 0)
    readonly property real naturalHeight: 2 * padding + top.implicitHeight
        + (hasBody ? gap + bodyColumn.implicitHeight + 2 * insetPadding : 0)
        + (hasButtons ? gap + footerColumn.implicitHeight : 0)

    anchors.centerIn: parent
    width: Math.min(maximumWidth, parent ? parent.width - 2 * Theme.spaceL : 0)
    height: Math.max(0, fillHeight ? availableHeight : Math.min(availableHeight, naturalHeight))

    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Keys.onPressed: (event) => {
        const page = body.height * 0.9
        if (event.key === Qt.Key_PageDown) frame.scrollBy(page)
        else if (event.key === Qt.Key_PageUp) frame.scrollBy(-page)
        else if (event.key === Qt.Key_Down) frame.scrollBy(40)
        else if (event.key === Qt.Key_Up) frame.scrollBy(-40)
        else if (event.key === Qt.Key_Escape) frame.closeRequested()
        else return
        event.accepted = true
    }

    onVisibleChanged: if (visible && animateIn) appear.restart()
    Component.onCompleted: if (visible && animateIn) appear.restart()

    Card {
        id: card
        anchors.fill: parent
        elevation: 2
        transformOrigin: Item.Center

        ParallelAnimation {
            id: appear
            NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: Theme.durationFade; easing.type: Easing.OutCubic }
            NumberAnimation { target: card; property: "scale"; from: 0.96; to: 1; duration: Theme.durationFade; easing.type: Easing.OutCubic }
        }

        Column {
            id: top
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: frame.padding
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
            anchors.top: top.bottom
            anchors.topMargin: frame.gap
            anchors.bottom: frame.hasButtons ? footerColumn.top : parent.bottom
            anchors.bottomMargin: frame.hasButtons ? frame.gap : frame.padding
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: frame.padding
            anchors.rightMargin: frame.padding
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
                interactive: contentHeight > height

                Column {
                    id: bodyColumn
                    width: body.width - Theme.spaceS
                    spacing: Theme.spaceM
                }
            }

            // Where the reader is in the body.
            Rectangle {
                visible: body.contentHeight > body.height
                anchors.right: parent.right
                anchors.rightMargin: frame.bodyInset ? 4 : 0
                y: body.y + body.visibleArea.yPosition * body.height
                width: 4
                height: Math.max(24, body.visibleArea.heightRatio * body.height)
                radius: 2
                color: Theme.cardBorder
            }
        }

        Column {
            id: footerColumn
            visible: frame.hasButtons
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: frame.padding
            spacing: Theme.spaceM
        }
    }
}
