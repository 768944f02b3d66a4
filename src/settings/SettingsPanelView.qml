import QtQuick
import QtQuick.Window
import Genuvo

// The content of the settings panel, drawn from a SettingsPanel: the translation languages of
// the word cards, the volume, the game's switches, the reminders and the reset with its
// confirmation. It scrolls; the menu's side panel frames it (no frame or close button here).
// Keys: Tab and Shift+Tab move through the controls, the arrow keys between the languages and
// along the volume; Space flips a language or a switch or presses a button; Escape closes the
// reset confirmation or the backup's file dialogue (and is left to the owner when nothing is
// open). The wheel scrolls the panel (the volume takes it only while it has the focus), and the
// panel keeps its place while a file dialogue is open.
//
//   SettingsPanelView { settings: menu.settingsPanel; anchors.fill: parent }
FocusScope {
    id: root
    objectName: "settingsPanelView"

    required property SettingsPanel settings
    readonly property SettingsClearPlayerPrefs clear: settings.clearPrefs
    readonly property bool confirmOpen: clear.confirmOpen
    readonly property bool narrow: width < 520
    // Inside the menu's side panel of a small window there is even less room.
    readonly property bool veryNarrow: width < 320
    // Around the column: room for the focus rings and the cards' shadows; in the side panel
    // (up to 600 wide) the panel's own margins do the rest.
    readonly property real margin: veryNarrow ? Theme.spaceXs : width < 600 ? Theme.spaceS : Theme.spaceXl
    // Inside the cards.
    readonly property real cardPadding: veryNarrow ? Theme.spaceS : narrow ? Theme.spaceM : Theme.spaceL
    // The column keeps a readable width in a wide window.
    readonly property real columnWidth: Math.min(flick.width - 2 * margin, 760)

    implicitWidth: 420
    implicitHeight: 720

    // An open file dialogue of the backup closes first, then the reset confirmation.
    Keys.onEscapePressed: (event) => { event.accepted = backupView.closeDialogue() || root.settings.Escape() }

    // A heading with a short explanation over a card of controls.
    component Section: Column {
        id: section
        property string title
        property string caption
        default property alias body: cardColumn.data
        width: root.columnWidth
        spacing: Theme.spaceS

        Text {
            width: parent.width
            text: section.title
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            visible: section.caption !== ""
            text: section.caption
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }
        Card {
            width: parent.width
            height: cardColumn.implicitHeight + 2 * root.cardPadding
            Column {
                id: cardColumn
                x: root.cardPadding
                y: root.cardPadding
                width: parent.width - 2 * root.cardPadding
                spacing: Theme.spaceS
            }
        }
    }

    // A switch with a line of explanation under it.
    component SettingSwitch: Column {
        id: sw
        property ToggleElement toggle
        property string label
        property string hint
        property alias row: toggleRow
        width: parent ? parent.width : 0
        spacing: 0
        ToggleRow {
            id: toggleRow
            width: parent.width
            toggle: sw.toggle
            label: sw.label
            font.pixelSize: Theme.fontBody
        }
        Text {
            width: parent.width
            leftPadding: 48 + Theme.spaceM
            visible: sw.hint !== ""
            text: sw.hint
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }
    }

    Flickable {
        id: flick
        objectName: "settingsFlick"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * root.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        enabled: root.settings.group.acceptsInput
        // The vibration sample shakes the panel's content sideways.
        transform: Translate { x: root.settings.shakeRect.anchoredPosition.x }

        // The control with the keyboard focus stays in view.
        function ensureVisible(item) {
            let inside = false
            for (let i = item; i; i = i.parent)
                if (i === flick.contentItem) { inside = true; break }
            if (!inside || contentHeight <= height)
                return
            const r = item.mapToItem(flick.contentItem, 0, 0, item.width, item.height)
            const room = Theme.spaceL
            if (r.y - room < contentY)
                contentY = Math.max(0, r.y - room)
            else if (r.y + r.height + room > contentY + height)
                contentY = Math.min(contentHeight - height, r.y + r.height + room - height)
        }
        readonly property Item focused: root.Window.activeFocusItem
        onFocusedChanged: if (focused) Qt.callLater(flick.ensureVisible, focused)

        Column {
            id: column
            x: (flick.width - root.columnWidth) / 2
            y: root.margin
            width: root.columnWidth
            spacing: Theme.spaceXl

            Section {
                objectName: "sectionLanguages"
                title: qsTr("Übersetzungen")
                caption: qsTr("Diese Sprachen zeigen die Wortkarten unter dem deutschen Wort.")

                Grid {
                    id: languageGrid
                    objectName: "languageGrid"
                    // A chip is as wide as the longest name needs; where two columns of them
                    // do not fit, the names get the smaller type.
                    readonly property real chipExtra: 36
                    readonly property bool smallType: (width - columnSpacing) / 2 < longestName.advanceWidth + chipExtra
                    readonly property int chipFontSize: smallType ? Theme.fontTiny : Theme.fontSmall
                    readonly property real minimumCell: (smallType ? longestNameSmall.advanceWidth : longestName.advanceWidth) + chipExtra
                    width: parent.width
                    columns: Math.max(1, Math.floor((width + columnSpacing) / (minimumCell + columnSpacing)))
                    columnSpacing: Theme.spaceS
                    rowSpacing: Theme.spaceS
                    readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

                    TextMetrics { id: longestName; font.family: Theme.fontFamily; font.pixelSize: Theme.fontSmall; text: "Niederländisch" }
                    TextMetrics { id: longestNameSmall; font.family: Theme.fontFamily; font.pixelSize: Theme.fontTiny; text: "Niederländisch" }

                    // The arrow keys move between the chips, row by row.
                    function focusChip(index) {
                        const chip = languageRepeater.itemAt(index)
                        if (!chip)
                            return false
                        chip.forceActiveFocus(Qt.TabFocusReason)
                        return true
                    }

                    Repeater {
                        id: languageRepeater
                        objectName: "languageRepeater"
                        // In the alphabetical order of the German names the learner reads
                        // (Dänisch, Englisch, Finnisch, ...), also for Tab and the arrow keys.
                        model: Array.from(root.settings.languageButtons)
                            .sort((a, b) => a.languageName.localeCompare(b.languageName))
                        LanguageChip {
                            required property int index
                            required property SettingsLanguageButton modelData
                            Keys.onLeftPressed: (event) => { event.accepted = languageGrid.focusChip(index - 1) }
                            Keys.onRightPressed: (event) => { event.accepted = languageGrid.focusChip(index + 1) }
                            Keys.onUpPressed: (event) => { event.accepted = languageGrid.focusChip(index - languageGrid.columns) }
                            Keys.onDownPressed: (event) => { event.accepted = languageGrid.focusChip(index + languageGrid.columns) }
                            objectName: "language" + modelData.myLanguage
                            width: languageGrid.cellWidth
                            toggle: modelData.myToggle
                            label: modelData.languageName
                            font.pixelSize: languageGrid.chipFontSize
                        }
                    }
                }
            }

            Section {
                objectName: "sectionSound"
                title: qsTr("Ton")

                // The name and the percentage on one line, the slider under them across the card.
                Item {
                    width: parent.width
                    height: Math.max(volumeLabel.implicitHeight, percent.implicitHeight)
                    Text {
                        id: volumeLabel
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Lautstärke")
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                    }
                    Text {
                        id: percent
                        objectName: "volumePercent"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.settings.volume.volumeText.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("Lautstärke") + " " + text
                    }
                }
                VolumeSliderControl {
                    id: volumeSlider
                    objectName: "volumeSlider"
                    width: parent.width
                    volume: root.settings.volume
                }
            }

            Section {
                objectName: "sectionGame"
                title: qsTr("Spiel")

                SettingSwitch {
                    objectName: "vibrationSwitch"
                    toggle: root.settings.vibration.myToggle
                    label: qsTr("Erschütterung bei Fehlern")
                    hint: qsTr("Bei einer falschen Antwort wackelt die Wortkarte kräftig.")
                }
                SettingSwitch {
                    objectName: "tovikSwitch"
                    toggle: root.settings.tovik.myToggle
                    label: qsTr("Tovik")
                    hint: qsTr("Tovik feiert mit dir, wenn du mehrere Wörter hintereinander richtig hast.")
                }
                SettingSwitch {
                    objectName: "speakSwitch"
                    toggle: root.settings.speakAfterAnswer.myToggle
                    label: qsTr("Wort nach der Antwort vorlesen")
                    hint: qsTr("Nach einer richtigen Antwort sagt Genuvo das Wort mit seinem Artikel.")
                }
                SettingSwitch {
                    objectName: "wordStatsSwitch"
                    toggle: root.settings.wordStats.myToggle
                    label: qsTr("Wortstatistik")
                    hint: qsTr("Zeigt bei jedem Wort, wie oft du es richtig und falsch beantwortet hast.")
                }
            }

            Section {
                objectName: "sectionGoal"
                title: qsTr("Tagesziel")
                caption: qsTr("So viele Wörter möchtest du jeden Tag richtig beantworten. Dein Profil zeigt, wie viele Tage in Folge du es schaffst.")

                Row {
                    objectName: "dailyGoalRow"
                    width: parent.width
                    spacing: Theme.spaceM
                    PrimaryButton {
                        objectName: "dailyGoalLess"
                        secondary: true
                        implicitWidth: 52
                        text: "−"
                        button: root.settings.dailyGoal.lessButton
                        Accessible.name: qsTr("Weniger Wörter am Tag")
                    }
                    Text {
                        objectName: "dailyGoalText"
                        width: parent.width - 2 * 52 - 2 * Theme.spaceM
                        height: 52
                        text: root.settings.dailyGoal.goalText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    PrimaryButton {
                        objectName: "dailyGoalMore"
                        secondary: true
                        implicitWidth: 52
                        text: "+"
                        button: root.settings.dailyGoal.moreButton
                        Accessible.name: qsTr("Mehr Wörter am Tag")
                    }
                }
            }

            Section {
                objectName: "sectionReminders"
                title: qsTr("Erinnerungen")

                SettingSwitch {
                    objectName: "remindersSwitch"
                    toggle: root.settings.reminders.myToggle
                    label: qsTr("Erinnerungen")
                    hint: qsTr("Genuvo erinnert dich mit einer Mitteilung ans Üben.")
                }
            }

            Section {
                objectName: "sectionBackup"
                title: qsTr("Sichern")

                ProgressBackupView {
                    id: backupView
                    objectName: "backupView"
                    width: parent.width
                    backup: root.settings.backup
                }
            }

            Section {
                objectName: "sectionReset"
                title: qsTr("Zurücksetzen")
                caption: qsTr("Setzt alle Einstellungen und Zähler auf den Anfang. Deine Statistik und deine eigenen Lektionen bleiben erhalten.")

                PrimaryButton {
                    id: resetButton
                    objectName: "resetButton"
                    width: parent.width
                    secondary: true
                    button: root.clear.resetButton
                }
            }
        }
    }

    // The reset's confirmation over the panel.
    Item {
        id: confirmLayer
        objectName: "resetConfirmation"
        anchors.fill: parent
        visible: opacity > 0
        opacity: root.confirmOpen ? 1 : 0
        enabled: root.confirmOpen
        Behavior on opacity { NumberAnimation { duration: Theme.durationFade; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            color: Theme.dim
            opacity: Theme.dimOpacity
        }
        // Taps beside the dialogue do nothing but keep off the controls below.
        MouseArea { anchors.fill: parent; onClicked: {} }

        DialogueFrame {
            id: confirmFrame
            maximumWidth: 440
            badge: "!"
            badgeColor: Theme.error
            title: qsTr("Alle Einstellungen zurücksetzen?")
            onCloseRequested: root.settings.Escape()

            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                text: qsTr("Sprachen, Lautstärke und Schalter kehren zu den Anfangswerten zurück, Herzen und Zähler beginnen bei null, das Tutorial startet neu, und beim nächsten Start erscheinen die Nutzungsbedingungen wieder.<br><br><b>Deine Statistik und deine eigenen Lektionen bleiben erhalten.</b>")
                textFormat: Text.StyledText
            }

            buttons: [
                PrimaryButton {
                    id: cancelButton
                    objectName: "resetCancel"
                    width: parent.width
                    button: root.clear.cancelButton
                    KeyNavigation.tab: confirmButton
                    KeyNavigation.backtab: confirmButton
                },
                PrimaryButton {
                    id: confirmButton
                    objectName: "resetConfirm"
                    width: parent.width
                    secondary: true
                    button: root.clear.confirmButton
                    KeyNavigation.tab: cancelButton
                    KeyNavigation.backtab: cancelButton
                }
            ]
        }
    }

    // The confirmation takes the keyboard (the safe answer first) and gives it back to the reset
    // button when it closes.
    onConfirmOpenChanged: {
        if (confirmOpen)
            cancelButton.forceActiveFocus(Qt.TabFocusReason)
        else if (resetButton.visible)
            resetButton.forceActiveFocus(Qt.TabFocusReason)
    }
}
