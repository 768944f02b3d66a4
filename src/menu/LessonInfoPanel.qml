import QtQuick
import QtQuick.Templates as T
import Genuvo

// The lesson information over the lesson level, drawn from the LessonInfoManager: book and
// chapter, the lesson's name and word count, its crowns (the best large, the counts per grade),
// the word list (article in its colour, the noun with its coloured ending, the learner's counts
// with "wordStats"), "Neue Wörter" for the random lesson, close and start. The list is a recycling
// ListView: only the visible rows exist. It opens and closes with the manager's popup animation
// (its curve "open").
//
//   LessonInfoPanel { info: menu.lessonInfoManager; anchors.fill: parent }
Item {
    id: root
    objectName: "lessonInfoPanel"

    required property LessonInfoManager info
    readonly property real openness: info.popupAnimator.values["open"] ?? 0
    readonly property bool narrow: width < 520

    visible: info.panel.shown
    enabled: info.panel.acceptsInput

    // A tap beside the card closes it (through the close button, so only when it may).
    MouseArea {
        anchors.fill: parent
        onClicked: root.info.closeButton.Click()
        onWheel: (wheel) => wheel.accepted = true
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.dim
        opacity: 0.18 * root.openness
    }

    Card {
        id: card
        elevation: 2
        width: Math.min(root.width - (root.narrow ? 2 * Theme.spaceM : 4 * Theme.spaceL), 600)
        height: Math.min(root.height - (root.narrow ? 2 * Theme.spaceM : 4 * Theme.spaceL), 760)
        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.height - height) / 2 + (1 - root.openness) * 40
        opacity: root.openness
        scale: 0.96 + 0.04 * root.openness

        // Keeps taps on the card from reaching the backdrop.
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: root.narrow ? Theme.spaceL : Theme.spaceXl
            height: Math.max(headerTexts.implicitHeight, crownBox.height)

            Column {
                id: headerTexts
                anchors.left: parent.left
                anchors.right: crownBox.left
                anchors.rightMargin: Theme.spaceM
                spacing: 4
                Text {
                    objectName: "lessonPlace"
                    width: parent.width
                    text: root.info.bookNameText.text + " · " + root.info.chapterNameText.text
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    // A long chapter name goes on a second line beside the crowns, not cut off.
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "lessonName"
                    width: parent.width
                    text: root.info.lessonNameText.text
                    color: Theme.text
                    font.family: Theme.displayFamily
                    font.pixelSize: root.narrow ? Theme.fontHeading : Theme.fontTitle
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "wordCount"
                    text: root.info.wordCountText.text
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                Text {
                    width: parent.width
                    visible: root.info.minimumWordText.shown
                    text: root.info.minimumWordText.text
                    color: Theme.error
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                }
            }

            // The best crown and the counts per grade.
            Column {
                id: crownBox
                anchors.right: parent.right
                anchors.top: parent.top
                spacing: 4
                visible: root.info.crownPanel.shown
                CrownMark {
                    anchors.horizontalCenter: parent.horizontalCenter
                    level: root.info.bigCrown
                    width: root.narrow ? 56 : 72
                    height: width * 0.78
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Theme.spaceS
                    Repeater {
                        model: root.info.smallCrowns
                        Row {
                            required property int index
                            required property TextElement modelData
                            spacing: 2
                            Accessible.role: Accessible.StaticText
                            Accessible.name: [qsTr("Bronze"), qsTr("Silber"), qsTr("Gold")][index] + ": " + modelData.text
                            CrownMark { level: parent.index + 1; width: 16; height: 13; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: parent.modelData.text
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontTiny
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            id: rule
            anchors.top: header.bottom
            anchors.topMargin: Theme.spaceM
            anchors.left: parent.left
            anchors.right: parent.right
            height: 1
            color: Theme.cardBorder
        }

        ListView {
            id: list
            objectName: "lessonWordList"
            anchors.top: rule.bottom
            anchors.bottom: buttons.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Theme.spaceS
            anchors.rightMargin: Theme.spaceS
            anchors.bottomMargin: Theme.spaceS
            clip: true
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.info.words
            currentIndex: root.info.selectedIndex
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
            Connections {
                target: root.info.scrollRect
                function onPositionChanged() {
                    if (root.info.scrollRect.verticalNormalizedPosition >= 1)
                        list.positionViewAtBeginning()
                    else if (root.info.scrollRect.verticalNormalizedPosition <= 0)
                        list.positionViewAtEnd()
                }
            }

            // The add row of an own lesson (while it holds fewer than 20 words): the search in
            // add mode.
            footer: Item {
                width: list.width
                height: addRow.visible ? 52 : 0
                T.AbstractButton {
                    id: addRow
                    objectName: "addWordRow"
                    anchors.fill: parent
                    anchors.margins: 2
                    visible: root.info.addButton.shown && root.info.addButton.interactable
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: root.info.addButton.label
                    onClicked: root.info.addButton.Click()
                    background: Rectangle {
                        radius: Theme.radiusS
                        color: addRow.hovered ? Theme.accentSoft : "transparent"
                        border.color: Theme.cardBorder
                    }
                    KeyHint {
                        key: "A"
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.spaceM
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    contentItem: Text {
                        text: "+  " + root.info.addButton.label
                        leftPadding: Theme.spaceM
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.accentPressed
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        font.weight: Font.DemiBold
                    }
                }
            }

            delegate: Item {
                id: row
                required property int index
                readonly property LessonInfoWord cell: root.info.words.AcquireCell()
                width: list.width
                height: 48
                Component.onCompleted: root.info.words.BindCell(cell, index)
                onIndexChanged: root.info.words.BindCell(cell, index)
                ListView.onReused: root.info.words.BindCell(cell, index)
                Component.onDestruction: root.info.words.ReleaseCell(cell)

                Accessible.role: Accessible.ListItem
                Accessible.name: row.cell ? row.cell.accessibleName : ""

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: Theme.radiusS
                    color: row.cell && row.cell.selected ? Theme.accentSoft : (rowArea.containsMouse ? Theme.background : "transparent")
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (row.cell) row.cell.button.Click()
                }
                Rectangle {
                    id: chip
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                    width: 46
                    height: 26
                    radius: 13
                    color: row.cell ? row.cell.article.color : Theme.disabled
                    Text {
                        anchors.centerIn: parent
                        text: row.cell ? row.cell.article.article : ""
                        color: Theme.textOnAccent
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                        font.weight: Font.DemiBold
                    }
                }
                NounLine {
                    objectName: "lessonWordText"
                    anchors.left: chip.right
                    anchors.leftMargin: Theme.spaceM
                    anchors.right: stats.visible ? stats.left : (deleteWord.visible ? deleteWord.left : parent.right)
                    anchors.rightMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                    styled: row.cell ? row.cell.myText.styledText : ""
                }
                // An own lesson's word goes with its delete control.
                T.AbstractButton {
                    id: deleteWord
                    objectName: "deleteWordButton"
                    visible: row.cell ? row.cell.userButtonDelete.shown : false
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spaceS
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("%1 aus der Lektion entfernen").arg(row.cell ? row.cell.accessibleName : "")
                    onClicked: if (row.cell) row.cell.userButtonDelete.Click()
                    background: Rectangle {
                        radius: width / 2
                        color: deleteWord.hovered ? Theme.accentSoft : "transparent"
                    }
                    contentItem: Text {
                        text: "×"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.error
                        font.family: Theme.fontFamily
                        font.pixelSize: 22
                    }
                }
                Row {
                    id: stats
                    anchors.right: deleteWord.visible ? deleteWord.left : parent.right
                    anchors.rightMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Theme.spaceS
                    visible: row.cell ? row.cell.wordStats.shown : false
                    Text {
                        text: "✓ " + (row.cell ? row.cell.statsRightText.text : "")
                        color: Theme.success
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                    Text {
                        text: "✗ " + (row.cell ? row.cell.statsWrongText.text : "")
                        color: Theme.error
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }
        }

        Flow {
            id: buttons
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: root.narrow ? Theme.spaceL : Theme.spaceXl
            spacing: Theme.spaceS
            layoutDirection: Qt.RightToLeft

            PrimaryButton {
                objectName: "startButton"
                // Room for the key beside the label.
                rightPadding: startHint.visible ? Theme.spaceM + startHint.width + Theme.spaceM : Theme.spaceXl
                button: root.info.startButton
                focusPolicy: Qt.NoFocus
                width: root.narrow ? buttons.width : implicitWidth
                KeyHint {
                    id: startHint
                    visible: true
                    key: qsTr("Enter")
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                    textColor: parent.usable ? Theme.textOnAccent : Theme.card
                }
            }
            PrimaryButton {
                objectName: "closeButton"
                // Room for the key beside the label.
                rightPadding: closeHint.visible ? Theme.spaceM + closeHint.width + Theme.spaceM : Theme.spaceXl
                button: root.info.closeButton
                secondary: true
                focusPolicy: Qt.NoFocus
                width: root.narrow ? (buttons.width - Theme.spaceS) / 2 : implicitWidth
                KeyHint {
                    id: closeHint
                    visible: !root.narrow
                    key: qsTr("Esc")
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                    textColor: Theme.textMuted
                }
            }
            PrimaryButton {
                objectName: "shareButton"
                // Room for the key beside the label.
                rightPadding: shareHint.visible ? Theme.spaceM + shareHint.width + Theme.spaceM : Theme.spaceXl
                button: root.info.shareButton
                secondary: true
                focusPolicy: Qt.NoFocus
                visible: root.info.shareButton.shown
                width: root.narrow ? (buttons.width - Theme.spaceS) / 2 : implicitWidth
                KeyHint {
                    id: shareHint
                    visible: !root.narrow
                    key: "S"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                    textColor: Theme.textMuted
                }
            }
            PrimaryButton {
                objectName: "randomButton"
                // Room for the key beside the label.
                rightPadding: randomHint.visible ? Theme.spaceM + randomHint.width + Theme.spaceM : Theme.spaceXl
                button: root.info.randomButtonButton
                secondary: true
                focusPolicy: Qt.NoFocus
                visible: root.info.randomButton.shown
                opacity: root.info.randomButton.alpha
                enabled: root.info.randomButton.acceptsInput
                width: root.narrow ? (buttons.width - Theme.spaceS) / 2 : implicitWidth
                KeyHint {
                    id: randomHint
                    visible: !root.narrow
                    key: "N"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spaceM
                    anchors.verticalCenter: parent.verticalCenter
                    textColor: Theme.textMuted
                }
            }
        }
    }
}
