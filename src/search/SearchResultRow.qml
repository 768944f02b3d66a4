import QtQuick
import Genuvo

// One result of the search, drawn from its cell: the article in its colour, the word with its
// gender-coloured suffix, the learner's counts (with "wordStats"), the add control in add mode,
// and the marker of the last tapped result. The row is the cell's; a tap asks for the card.
Item {
    id: rowItem

    property WordSearchResult_reuse_item row: null
    property bool narrow: false
    property bool statsOn: false
    // The keyboard is on this row.
    property bool current: false
    readonly property WordSearchResult_reuse logic: row ? row.myParent : null

    signal tapped()

    implicitHeight: 56
    Accessible.role: Accessible.ListItem
    Accessible.name: row ? row.accessibleName : ""
    Accessible.selected: logic ? logic.selected.shown : false

    Rectangle {
        id: surface
        anchors.fill: parent
        anchors.margins: 2
        radius: Theme.radiusM
        color: rowItem.logic && rowItem.logic.selected.shown ? Theme.accentSoft
             : area.containsMouse ? Theme.background : "transparent"
        border.color: rowItem.current ? Theme.focusRing : "transparent"
        border.width: Theme.focusRingWidth

        Rectangle {
            objectName: "selectedMarker"
            visible: rowItem.logic ? rowItem.logic.selected.shown : false
            width: 4
            radius: 2
            x: Theme.spaceXs
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spaceS
            color: Theme.accent
        }

        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: rowItem.tapped()
        }

        Text {
            id: article
            x: Theme.spaceL
            anchors.verticalCenter: parent.verticalCenter
            width: rowItem.narrow ? 34 : 42
            text: rowItem.row ? rowItem.row.article.article : ""
            color: rowItem.row ? rowItem.row.article.color : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
        }

        NounLine {
            id: word
            objectName: "resultWord"
            anchors.left: article.right
            anchors.right: extras.left
            anchors.rightMargin: Theme.spaceS
            anchors.verticalCenter: parent.verticalCenter
            styled: rowItem.row ? rowItem.row.wordText.styledText : ""
            font.weight: Font.Medium
        }

        Row {
            id: extras
            anchors.right: parent.right
            anchors.rightMargin: Theme.spaceS
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spaceXs

            Repeater {
                model: rowItem.logic && rowItem.logic.wordStats.shown && rowItem.statsOn
                       ? [{ mark: "✓", value: rowItem.row.wordStatsTextRight.text, color: Theme.success },
                          { mark: "✗", value: rowItem.row.wordStatsTextWrong.text, color: Theme.error }] : []
                delegate: Rectangle {
                    required property var modelData
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    height: 26
                    width: statText.implicitWidth + 2 * Theme.spaceS
                    radius: 13
                    color: Theme.card
                    border.color: Theme.cardBorder
                    Text {
                        id: statText
                        anchors.centerIn: parent
                        text: modelData.mark + " " + modelData.value
                        color: modelData.color
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontTiny
                        font.weight: Font.DemiBold
                    }
                }
            }

            PrimaryButton {
                objectName: "addButton"
                visible: rowItem.logic ? rowItem.logic.userButtonAdd.shown : false
                button: rowItem.logic ? rowItem.logic.userButtonAdd : null
                text: rowItem.narrow ? "+" : (rowItem.logic ? rowItem.logic.userButtonAdd.styledLabel : "")
                focusPolicy: Qt.NoFocus
                implicitWidth: rowItem.narrow ? 44 : Math.max(120, implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: 40
                leftPadding: rowItem.narrow ? 0 : Theme.spaceL
                rightPadding: rowItem.narrow ? 0 : Theme.spaceL
                font.pixelSize: Theme.fontSmall
                Accessible.name: qsTr("%1 hinzufügen").arg(rowItem.row ? rowItem.row.myWord.lemma : "")
                // Why it cannot be used ("Schon in der Lektion", "Lektion voll"); the narrow "+" hides it.
                Accessible.description: rowItem.logic && !rowItem.logic.userButtonAdd.interactable
                                        ? rowItem.logic.userButtonAdd.label : ""

            }
        }
    }
}
