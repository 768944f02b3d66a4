import QtQuick
import QtQuick.Controls.Basic as C
import Genuvo

// The word card of the menu, over the search or the lesson information: the article in its colour
// with the singular (its typical ending in the gender's colour) and the learner's counts, the
// pronunciation, the plural, one row per chosen language, the explanation, an example, the case
// button with the three case panels, the Wiktionary link, and in add mode the add control.
// Escape, the "✕" or a click beside the card closes it.
DialogueHost {
    id: host

    required property WordSearchDialogues dialogues
    readonly property WordInfoManager info: dialogues.wordInfo
    readonly property bool wide: cardItem.width >= 460

    objectName: "wordInfoCard"
    group: dialogues.WordInfoPanelCanvasGroup
    sortOrder: 8
    onEscapePressed: dialogues.CloseTopmost()
    // K shows and hides the case forms and P says the word, as on the quiz card.
    onKeyPressed: (key, modifiers) => {
        if (modifiers !== Qt.NoModifier)
            return
        if (key === Qt.Key_K)
            host.info.caseForms.kasusButton.Click()
        else if (key === Qt.Key_P)
            host.info.speak.button.Click()
    }
    onBackdropClicked: if (dialogues.wordInfoOpen) dialogues.ToggleWordInfoDialogue(0)

    // An escaped text for Text.StyledText.
    function esc(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    // The first control takes the keyboard once the card takes input.
    Connections {
        target: host.group
        function onAcceptsInputChanged() {
            if (host.group.acceptsInput)
                closeButton.forceActiveFocus()
        }
    }

    component InfoRow: Item {
        id: row
        property string label
        property string value
        property bool styled: false
        property bool italic: false
        property string rowName: ""
        objectName: rowName
        width: parent ? parent.width : 0
        implicitHeight: host.wide ? Math.max(labelText.implicitHeight, valueText.implicitHeight)
                                  : labelText.implicitHeight + 2 + valueText.implicitHeight
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value.replace(/<[^>]*>/g, "")

        Text {
            id: labelText
            width: host.wide ? 118 : parent.width
            y: host.wide ? 2 : 0
            text: row.label
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: host.wide ? Theme.fontSmall : Theme.fontTiny
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        Text {
            id: valueText
            x: host.wide ? 126 : 0
            y: host.wide ? 0 : labelText.implicitHeight + 2
            width: parent.width - x
            text: row.value
            textFormat: row.styled ? Text.StyledText : Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.italic: row.italic
            wrapMode: Text.Wrap
        }
    }

    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: Theme.cardBorder
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.dim
        opacity: Theme.dimOpacity
    }

    Card {
        id: cardItem
        objectName: "wordCard"
        elevation: 2
        readonly property bool narrowWindow: host.width < 520
        width: Math.min(host.width - (narrowWindow ? 2 * Theme.spaceS : 2 * Theme.spaceXl), 620)
        height: Math.min(host.height - (narrowWindow ? 2 * Theme.spaceS : 2 * Theme.spaceXxl),
                         column.implicitHeight + 2 * Theme.spaceL)
        anchors.horizontalCenter: parent.horizontalCenter
        y: (host.height - height) / 2
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: (w) => { w.accepted = false } }

        SearchCloseButton {
            id: closeButton
            objectName: "cardClose"
            z: 2
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spaceS
            button: host.dialogues.closeCardButton
            label: qsTr("Karte schließen")
        }

        Flickable {
            id: flick
            objectName: "wordCardScroll"
            anchors.fill: parent
            anchors.topMargin: Theme.spaceL
            anchors.bottomMargin: Theme.spaceL
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            C.ScrollBar.vertical: C.ScrollBar { policy: flick.contentHeight > flick.height ? C.ScrollBar.AsNeeded : C.ScrollBar.AlwaysOff }
            // Opened at the top (the element asks for it when the card opens and closes).
            Connections {
                target: host.dialogues.WordInfoPanelScrollRect
                function onPositionChanged() {
                    const p = host.dialogues.WordInfoPanelScrollRect.verticalNormalizedPosition
                    flick.contentY = (1 - p) * Math.max(0, flick.contentHeight - flick.height)
                }
            }
            Keys.onUpPressed: flick.contentY = Math.max(0, flick.contentY - 40)
            Keys.onDownPressed: flick.contentY = Math.min(Math.max(0, flick.contentHeight - flick.height), flick.contentY + 40)

            Column {
                id: column
                x: Theme.spaceL
                width: flick.width - 2 * Theme.spaceL
                spacing: Theme.spaceM

                // Article and singular, with the counts for the word on the right.
                Item {
                    objectName: "articleSingularRow"
                    width: parent.width - closeButton.width
                    implicitHeight: Math.max(singular.implicitHeight, stats.visible ? stats.implicitHeight : 0)

                    Text {
                        id: singular
                        objectName: "singular"
                        width: parent.width - (stats.visible ? stats.width + Theme.spaceM : 0)
                        textFormat: Text.StyledText
                        text: "<font color=\"" + host.info.articleSingular.color + "\">"
                              + host.esc(host.info.articleSingular.article) + "</font> "
                              + host.info.singularText.styledText
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontTitle
                        font.weight: Font.Bold
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        Accessible.role: Accessible.StaticText
                        Accessible.name: host.info.articleSingular.article + " " + host.info.myWord.nominativSingular
                    }

                    Row {
                        id: stats
                        objectName: "wordStats"
                        visible: host.info.wordStats.shown
                        anchors.right: parent.right
                        anchors.verticalCenter: singular.verticalCenter
                        spacing: Theme.spaceS
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("%1 richtig, %2 falsch").arg(host.info.wordStatsTextRight.text)
                                             .arg(host.info.wordStatsTextWrong.text)
                        Repeater {
                            model: [
                                { mark: "✓", value: host.info.wordStatsTextRight.text, color: Theme.success },
                                { mark: "✗", value: host.info.wordStatsTextWrong.text, color: Theme.error }
                            ]
                            delegate: Rectangle {
                                required property var modelData
                                height: 28
                                width: statText.implicitWidth + 2 * Theme.spaceS
                                radius: 14
                                color: Theme.background
                                border.color: Theme.cardBorder
                                Text {
                                    id: statText
                                    anchors.centerIn: parent
                                    text: modelData.mark + " " + modelData.value
                                    color: modelData.color
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSmall
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }

                Text {
                    objectName: "ipa"
                    width: parent.width
                    topPadding: -Theme.spaceS
                    text: host.info.ipaText.text
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("Aussprache %1").arg(text)
                }

                Divider {}

                InfoRow {
                    rowName: "plural"
                    label: qsTr("Plural")
                    styled: true
                    // A noun without a plural shows the dash alone (no plural article before it).
                    value: host.info.pluralText.text === "-" ? "-"
                           : "<b><font color=\"" + host.info.articlePlural.color + "\">"
                           + host.esc(host.info.articlePlural.article) + "</font></b> "
                           + host.esc(host.info.pluralText.text)
                }

                Repeater {
                    // In the alphabetical order of the language names, as in the settings.
                    model: Array.from(host.info.myWordPanels).sort((a, b) => a.languageLabel.localeCompare(b.languageLabel))
                    delegate: InfoRow {
                        required property WordPanelTranslation modelData
                        rowName: "translation" + modelData.myLanguage
                        visible: modelData.shown && modelData.isEnabled
                        label: modelData.languageLabel
                        value: modelData.myText.text
                    }
                }

                InfoRow {
                    rowName: "meaning"
                    label: qsTr("Bedeutung")
                    value: host.info.wordMeaning.text
                }

                InfoRow {
                    rowName: "example"
                    label: qsTr("Beispiel")
                    value: host.info.wordExample.text
                    italic: true
                }

                Divider {}

                CaseFormsView {
                    forms: host.info.caseForms
                    wide: host.wide
                }

                LinkButton {
                    id: wiktionary
                    objectName: "wiktionaryLink"
                    width: Math.min(implicitWidth, parent.width)
                    horizontalAlignment: Text.AlignLeft
                    button: host.info.wordWiktionaryLink.button
                    text: host.info.wordWiktionaryLink.wiktionaryButtonText.text
                    Accessible.name: qsTr("Wiktionary-Artikel öffnen: %1").arg(text)
                }

                LinkButton {
                    id: speak
                    objectName: "speakLink"
                    visible: host.info.speak.button.interactable
                    horizontalAlignment: Text.AlignLeft
                    button: host.info.speak.button
                    text: qsTr("Anhören (P)")
                    Accessible.name: qsTr("%1 anhören").arg(host.info.speak.text)
                }

                PrimaryButton {
                    id: addButton
                    objectName: "cardAddButton"
                    visible: host.info.addButton.shown
                    width: parent.width
                    button: host.info.addButton
                }
            }
        }
    }
}
