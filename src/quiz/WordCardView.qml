import QtQuick
import Genuvo

// The word card under the noun, drawn from the controller's card rows (each row shows while its
// group does): the article with the singular and the learner's counts for the word, the
// pronunciation, the teaching line after a wrong tap, the plural with "die" in the plural colour,
// one row per chosen translation language, the explanation and the example, the case button with
// the three case panels, the Wiktionary link and the way to report a fault in the word.
Card {
    id: cardView

    required property GameController game
    readonly property WordCard card: game.card
    // Label beside value from this width on, else the label above its value.
    readonly property bool wide: width >= 440
    // The case panels, so that the view can bring them into sight when they open.
    readonly property Item casePanels: caseForms.panels

    visible: card.WordArticleSingular.shown
    opacity: card.detailsArea.alpha
    Behavior on opacity { NumberAnimation { duration: Theme.durationFade; easing.type: Easing.OutCubic } }
    implicitHeight: column.implicitHeight + 2 * Theme.spaceL

    // An escaped text for Text.StyledText.
    function esc(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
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
        implicitHeight: cardView.wide ? Math.max(labelText.implicitHeight, valueText.implicitHeight)
                                      : labelText.implicitHeight + 2 + valueText.implicitHeight
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value.replace(/<[^>]*>/g, "")

        Text {
            id: labelText
            width: cardView.wide ? 118 : parent.width
            y: cardView.wide ? 2 : 0
            text: row.label
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: cardView.wide ? Theme.fontSmall : Theme.fontTiny
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        Text {
            id: valueText
            x: cardView.wide ? 126 : 0
            y: cardView.wide ? 0 : labelText.implicitHeight + 2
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

    Column {
        id: column
        x: Theme.spaceL
        y: Theme.spaceL
        width: parent.width - 2 * Theme.spaceL
        spacing: Theme.spaceM

        // Article and singular, with the counts for the word on the right.
        Item {
            objectName: "articleSingularRow"
            width: parent.width
            visible: cardView.card.WordArticleSingular.shown
            implicitHeight: Math.max(singular.implicitHeight, stats.visible ? stats.implicitHeight : 0)

            Text {
                id: singular
                width: parent.width - (stats.visible ? stats.width + Theme.spaceM : 0)
                textFormat: Text.StyledText
                text: (cardView.card.articleSingular.shown
                       ? "<font color=\"" + cardView.card.articleSingularImage.color + "\">"
                         + cardView.esc(cardView.card.articleSingularText.text) + "</font> " : "")
                      + cardView.esc(cardView.game.currentWord.nominativSingular)
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                Accessible.role: Accessible.StaticText
                Accessible.name: cardView.card.articleSingularText.text + " " + cardView.game.currentWord.nominativSingular
            }

            Row {
                id: stats
                objectName: "wordStats"
                visible: cardView.card.WordStatsPanel.shown
                anchors.right: parent.right
                anchors.verticalCenter: singular.verticalCenter
                spacing: Theme.spaceS
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("%1 richtig, %2 falsch").arg(cardView.card.wordStatsTextRight.text)
                                     .arg(cardView.card.wordStatsTextWrong.text)

                Repeater {
                    model: [
                        { mark: "✓", value: cardView.card.wordStatsTextRight.text, color: Theme.success },
                        { mark: "✗", value: cardView.card.wordStatsTextWrong.text, color: Theme.error }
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
            visible: cardView.card.WordSingularIpa.shown
            width: parent.width
            topPadding: -Theme.spaceS
            text: cardView.card.wordTextIpa.text
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Aussprache %1").arg(text)
        }

        // The teaching line after a wrong tap.
        Rectangle {
            objectName: "ruleHint"
            visible: cardView.card.WordPanelRuleHint.shown
            width: parent.width
            implicitHeight: hint.implicitHeight + 2 * Theme.spaceM
            radius: Theme.radiusM
            color: Theme.accentSoft
            Accessible.role: Accessible.StaticText
            Accessible.name: hint.text

            Rectangle {
                width: 4
                radius: 2
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.margins: Theme.spaceS
                x: Theme.spaceS
                color: Theme.accent
            }
            Text {
                id: hint
                x: Theme.spaceL + Theme.spaceXs
                y: Theme.spaceM
                width: parent.width - x - Theme.spaceM
                text: cardView.card.ruleHintText.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
        }

        // The other gender of the lemma: "auch: das Joghurt", "nicht verwechseln: die See – Meer".
        Text {
            objectName: "genderNote"
            visible: cardView.card.WordPanelGenderNote.shown
            width: parent.width
            text: cardView.card.genderNoteText.text
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Divider { visible: cardView.card.WordPanelPlural.shown }

        InfoRow {
            rowName: "plural"
            visible: cardView.card.WordPanelPlural.shown
            label: qsTr("Plural")
            styled: true
            // A noun without a plural shows the dash alone (no plural article before it).
            value: cardView.card.wordTextPlural.text === "-" ? "-"
                   : "<b><font color=\"" + cardView.card.articlePluralImage.color + "\">"
                   + cardView.esc(cardView.card.articlePluralText.text) + "</font></b> "
                   + cardView.esc(cardView.card.wordTextPlural.text)
        }

        Repeater {
            // In the alphabetical order of the language names, as in the settings.
            model: Array.from(cardView.card.TranslationsPanels).sort((a, b) => a.languageLabel.localeCompare(b.languageLabel))
            delegate: InfoRow {
                required property WordPanelTranslation modelData
                rowName: "translation" + modelData.myLanguage
                visible: modelData.shown
                label: modelData.languageLabel
                value: modelData.myText.text
            }
        }

        InfoRow {
            rowName: "meaning"
            visible: cardView.card.WordPanelMeaning.shown
            label: qsTr("Bedeutung")
            value: cardView.card.wordTextMeaning.text
        }

        InfoRow {
            rowName: "example"
            visible: cardView.card.WordPanelExample.shown
            label: qsTr("Beispiel")
            value: cardView.card.wordTextExample.text
            italic: true
        }

        Divider { visible: cardView.card.caseForms.kasusButton.shown }

        // The case button and the three case panels.
        CaseFormsView {
            id: caseForms
            forms: cardView.card.caseForms
            wide: cardView.wide
            keyHint: "K"
            buttonFocusPolicy: Qt.TabFocus
        }

        // The Wiktionary article and the way to report a fault in the word.
        Flow {
            width: parent.width
            spacing: Theme.spaceM
            visible: cardView.card.WordPanelWiktionaryLink.shown || cardView.game.wordFeedback.openButton.shown

            LinkButton {
                id: wiktionary
                objectName: "wiktionaryLink"
                visible: cardView.card.WordPanelWiktionaryLink.shown
                width: Math.min(implicitWidth, parent.width)
                horizontalAlignment: Text.AlignLeft
                button: cardView.card.wordTextWiktionaryLink.button
                text: cardView.card.wordTextWiktionaryLink.wiktionaryButtonText.text
                Accessible.name: qsTr("Wiktionary-Artikel öffnen: %1").arg(text)
            }
            LinkButton {
                id: speak
                objectName: "speakLink"
                visible: cardView.card.WordPanelWiktionaryLink.shown && cardView.card.speak.button.interactable
                button: cardView.card.speak.button
                text: qsTr("Anhören (P)")
                Accessible.name: qsTr("%1 anhören").arg(cardView.card.speak.text)
            }
            LinkButton {
                id: feedback
                objectName: "wordFeedbackLink"
                visible: cardView.game.wordFeedback.openButton.shown
                muted: true
                button: cardView.game.wordFeedback.openButton
                text: cardView.game.wordFeedback.openButton.label
            }
        }
    }
}
