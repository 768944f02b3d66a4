import QtQuick
import Genuvo

// One book, chapter or lesson of the menu, drawn from its Menu_Button: a book with its cover and
// crown bar, a chapter with its crown bar, a lesson with its crown and a play control. The main
// area's tap is entry.buttonMain.Click() (a book or chapter opens, a lesson shows its
// information); the play control's is entry.playButton.Click(). The outline marks the current
// item, the ring the keyboard's entry, bold the item of the last round.
//
//   MenuEntry { entry: element; width: cellWidth; showFocus: view.keyboardActive }
Item {
    id: root

    required property Menu_Button entry
    property bool showFocus: false
    readonly property bool usable: entry.buttonMain.interactable
    readonly property string plainName: entry.myText.text.replace(/<[^>]*>/g, "")

    implicitHeight: entry.isBookButton ? 112 : (entry.isLessonButton ? 76 : 84)
    opacity: usable ? 1 : 0.5

    // Where the won crown lands: the crown's place (lessons only).
    Loader {
        x: Theme.spaceM
        y: (root.height - 33) / 2
        width: 42
        height: 33
        active: root.entry.isLessonButton
        sourceComponent: Item { GeometryReporter { element: root.entry.flyTarget } }
    }

    Accessible.role: Accessible.Button
    Accessible.name: plainName + ", " + entry.detailText.text
    Accessible.onPressAction: root.entry.buttonMain.Click()

    // The card: one soft shadow under a rounded white face (light to make, there are many).
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: mainArea.pressed ? 0 : 2
        anchors.bottomMargin: mainArea.pressed ? 0 : -2
        radius: Theme.radiusL
        color: Theme.shadow
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: Theme.radiusL
        color: mainArea.containsMouse && root.usable ? "#FFFDF9" : Theme.card
        border.color: root.entry.outlinePanel.shown ? Theme.accent : Theme.cardBorder
        border.width: root.entry.outlinePanel.shown ? 2 : 1
    }

    Rectangle {
        objectName: "entryFocus"
        anchors.fill: parent
        anchors.margins: -Theme.spaceXs
        radius: Theme.radiusL + Theme.spaceXs
        color: "transparent"
        border.color: Theme.focusRing
        border.width: Theme.focusRingWidth
        visible: root.showFocus && root.entry.focused
    }

    MouseArea {
        id: mainArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.usable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.entry.buttonMain.Click()
    }

    // Book cover (books only; the parts of other kinds are not made at all).
    Loader {
        id: cover
        active: root.entry.isBookButton
        visible: active
        anchors.left: parent.left
        anchors.leftMargin: Theme.spaceM
        anchors.verticalCenter: parent.verticalCenter
        width: active ? 66 : 0
        height: 88
        sourceComponent: Image {
            sourceSize: Qt.size(132, 176)
            fillMode: Image.PreserveAspectFit
            source: root.entry.coverSource !== "" ? "qrc:/Genuvo/images/" + root.entry.coverSource + ".svg" : ""
        }
    }

    // Lesson crown.
    Loader {
        id: crown
        active: root.entry.isLessonButton && root.entry.crownPanel.shown
        visible: active
        anchors.left: parent.left
        anchors.leftMargin: Theme.spaceM
        anchors.verticalCenter: parent.verticalCenter
        width: active ? 42 : 0
        height: 33
        // By its file, so the menu's books level does not load the drawing module the crown uses.
        source: active ? "qrc:/Genuvo/quiz/CrownMark.qml" : ""
        onLoaded: item.level = Qt.binding(() => root.entry.crownImage)
    }

    Column {
        id: texts
        anchors.left: cover.visible ? cover.right : (crown.visible ? crown.right : parent.left)
        anchors.leftMargin: cover.visible || crown.visible ? Theme.spaceM : Theme.spaceL
        anchors.right: play.visible ? play.left : parent.right
        anchors.rightMargin: Theme.spaceM
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            text: root.entry.myText.styledText
            textFormat: Text.StyledText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.entry.isBookButton ? Theme.fontHeading : Theme.fontBody
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: root.entry.detailText.text
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            elide: Text.ElideRight
            visible: text !== ""
        }
        // Crown bar of a book or chapter: the share of crowns won.
        Item {
            width: parent.width
            height: 14
            visible: root.entry.bookBarImageFill.shown || root.entry.mySlider.shown
            readonly property real fill: root.entry.isBookButton ? root.entry.bookBarImageFill.fillAmount
                                                                  : root.entry.mySlider.normalizedValue
            Rectangle {
                anchors.left: parent.left
                anchors.right: percent.left
                anchors.rightMargin: Theme.spaceS
                anchors.verticalCenter: parent.verticalCenter
                height: 6
                radius: 3
                color: Theme.backgroundDeep
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, parent.parent.fill))
                    height: parent.height
                    radius: 3
                    color: "#E3B23C"
                }
            }
            Text {
                id: percent
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: Math.round(parent.fill * 100) + " %"
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTiny
            }
        }
    }

    // Play control of a lesson: starts the round at once.
    Loader {
        id: play
        active: root.entry.isLessonButton
        visible: active
        anchors.right: parent.right
        anchors.rightMargin: Theme.spaceM
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        sourceComponent: ButtonBase {
            id: playButton
            objectName: "playControl"
            readonly property bool usable: root.entry.playButton.interactable && root.usable
            focusPolicy: Qt.NoFocus
            opacity: usable ? 1 : 0.35
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("%1 spielen").arg(root.plainName)
            onClicked: root.entry.playButton.Click()
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: playButton.usable ? (playButton.down ? Theme.accentPressed : (playButton.hovered ? "#E08E3B" : Theme.accent)) : Theme.disabled
            }
            Text {
                anchors.fill: parent
                text: "▶"
                leftPadding: 3
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "#FFFFFF"
                font.family: Theme.fontFamily
                font.pixelSize: 18
            }
        }
    }

    // Delete control of an own lesson (its dialogue comes with the own-lesson part).
    Loader {
        active: root.entry.userButtonDelete.shown
        visible: active
        anchors.right: play.left
        anchors.rightMargin: Theme.spaceS
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        sourceComponent: ButtonBase {
            id: deleteButton
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("%1 löschen").arg(root.plainName)
            onClicked: root.entry.userButtonDelete.Click()
            Rectangle { anchors.fill: parent; radius: width / 2; color: deleteButton.down ? Theme.backgroundDeep : "transparent"; border.color: Theme.cardBorder }
            Text {
                anchors.fill: parent
                text: "×"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.textMuted
                font.pixelSize: 20
            }
        }
    }
}
