import QtQuick
import Genuvo

// The profile over the menu, drawn from MenuProfilePanelHelper: the level with its bar, the crowns
// won per grade, the words learnt and the rounds won, and the badges when the achievements give
// them (each badge object is drawn by the view the achievement part names for it).
//
//   ProfilePanel { menu: view.menu; anchors.fill: parent }
Item {
    id: root
    objectName: "profilePanel"

    required property MenuScreenController menu
    readonly property MenuProfilePanelHelper profile: menu.profile
    readonly property bool narrow: width < 520

    visible: profile.panel.shown
    opacity: profile.panel.alpha

    MouseArea {
        anchors.fill: parent
        onClicked: root.menu.ToggleProfile()
        onWheel: (wheel) => wheel.accepted = true
    }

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
        height: Math.min(root.height - 2 * Theme.spaceL, column.implicitHeight + 2 * Theme.spaceXl)
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            anchors.margins: Theme.spaceXl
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
                PrimaryButton {
                    objectName: "profileClose"
                    anchors.right: parent.right
                    secondary: true
                    focusPolicy: Qt.NoFocus
                    button: root.profile.closeButton
                }
            }
        }
    }
}
