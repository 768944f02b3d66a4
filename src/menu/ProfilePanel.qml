import QtQuick
import Genuvo

// The profile over the menu, drawn from MenuProfilePanelHelper: the level with its bar, the crowns
// won per grade, the words learnt and the rounds won, and the 32 badges (a tap or Enter on one
// opens it large). A dialogue of the menu (sort order 8): Tab moves between the badges and the
// close button, Escape or a click beside it closes it.
//
//   ProfilePanel { menu: view.menu }
DialogueHost {
    id: root
    objectName: "profilePanel"

    required property MenuScreenController menu
    readonly property MenuProfilePanelHelper profile: menu.profile
    readonly property bool narrow: width < 520

    group: profile.panel
    sortOrder: 8
    onEscapePressed: root.menu.ToggleProfile()
    onBackdropClicked: root.menu.ToggleProfile()

    component Figure: Column {
        property string value
        property string label
        spacing: 2
        width: (parent ? parent.width : 0) / 2 - Theme.spaceS
        Text {
            text: parent.value
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: parent.label
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value
    }

    Card {
        elevation: 2
        width: Math.min(root.width - (root.narrow ? 2 * Theme.spaceM : 4 * Theme.spaceL), 520)
        height: Math.min(root.height - 2 * Theme.spaceL,
                         column.implicitHeight + closeButton.height + Theme.spaceL + 2 * Theme.spaceXl)
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.margins: Theme.spaceXl
            // The close button stays in sight below the scrolling part.
            anchors.bottomMargin: Theme.spaceXl + closeButton.height + Theme.spaceL
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: parent.width
                spacing: Theme.spaceL

                Text {
                    text: qsTr("Dein Fortschritt")
                    color: Theme.text
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.fontHeading
                    font.weight: Font.Bold
                }
                Column {
                    width: parent.width
                    spacing: Theme.spaceS
                    Text {
                        objectName: "profileLevel"
                        text: root.profile.levelText.text
                        color: Theme.accentPressed
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontTitle
                        font.weight: Font.Bold
                    }
                    Rectangle {
                        width: parent.width
                        height: Theme.barHeight
                        radius: height / 2
                        color: Theme.backgroundDeep
                        Rectangle {
                            width: parent.width * root.profile.experienceBar.fillAmount
                            height: parent.height
                            radius: height / 2
                            color: Theme.accent
                        }
                    }
                    Text {
                        text: root.profile.experienceText.text
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                }
                Row {
                    spacing: Theme.spaceXl
                    Repeater {
                        model: root.profile.crownTexts
                        Column {
                            required property int index
                            required property TextElement modelData
                            spacing: 2
                            Accessible.role: Accessible.StaticText
                            Accessible.name: [qsTr("Bronze-Kronen"), qsTr("Silber-Kronen"), qsTr("Gold-Kronen")][index] + ": " + modelData.text
                            CrownMark { level: parent.index + 1; width: 44; height: 34; anchors.horizontalCenter: parent.horizontalCenter }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: parent.modelData.text
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontBody
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
                Flow {
                    width: parent.width
                    spacing: Theme.spaceM
                    Figure { value: root.profile.wordsLearntText.text; label: qsTr("Wörter gelernt") }
                    Figure { value: root.profile.roundsText.text; label: qsTr("Runden mit Krone") }
                }
                Text {
                    text: qsTr("Abzeichen")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.DemiBold
                }
                Grid {
                    id: badgeGrid
                    objectName: "profileBadges"
                    width: parent.width
                    columns: 8
                    readonly property real cell: Math.floor((width - (columns - 1) * spacing) / columns)
                    spacing: root.narrow ? 4 : Theme.spaceS
                    Repeater {
                        model: root.visible ? root.profile.badges : null   // made when the profile shows
                        delegate: AchievementBadge {
                            required property AchievementProfileChild element
                            badge: element
                            width: badgeGrid.cell
                            height: badgeGrid.cell
                            onActiveFocusChanged: if (activeFocus) {
                                const p = mapToItem(column, 0, 0)
                                if (p.y < flick.contentY) flick.contentY = p.y
                                else if (p.y + height > flick.contentY + flick.height) flick.contentY = p.y + height - flick.height
                            }
                        }
                    }
                }
                StatisticsPage {
                    objectName: "profileStatistics"
                    width: parent.width
                    progress: root.profile.progress
                }
            }
        }
        PrimaryButton {
            id: closeButton
            objectName: "profileClose"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spaceXl
            secondary: true
            button: root.profile.closeButton
        }
    }
}
