import QtQuick
import Genuvo

// The dialogue for reporting a fault in the word on screen (opened from the word card). Its
// panels follow the feedback popup: the three reports, the language of a wrong translation, the
// right translation, then thanks (or, when no mail program opened, the address to write to).
DialogueHost {
    id: host
    objectName: "wordFeedbackDialogue"

    required property GameController game
    readonly property WordFeedbackDialogue dialogue: game.wordFeedback
    readonly property FeedbackPopup popup: dialogue.popup
    readonly property int panelIndex: popup.panel

    group: dialogue.group
    sortOrder: 1
    onEscapePressed: game.HandleKey(Qt.Key_Escape, 0)

    // The first control of a panel takes the focus when the panel shows.
    function focusPanel() {
        const first = [doesntFit, languageGrid.firstButton, translationField, thanksClose, failedClose][host.panelIndex]
        if (first && host.visible)
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    onPanelIndexChanged: Qt.callLater(focusPanel)

    DialogueFrame {
        id: frame
        maximumWidth: host.panelIndex === FeedbackPopup.LanguagePanel ? 640 : 460
        title: [qsTr("Fehler im Wort melden"), qsTr("Welche Sprache?"), qsTr("Richtige Übersetzung"),
                qsTr("Danke!"), qsTr("Keine Mail geöffnet")][host.panelIndex]
        badge: host.panelIndex === FeedbackPopup.FailedPanel ? "!" : ""
        animateIn: false
        onCloseRequested: host.game.HandleKey(Qt.Key_Escape, 0)

        // --- Main panel: the word and the three reports ---
        Text {
            width: parent.width
            visible: host.panelIndex === FeedbackPopup.MainPanel || host.panelIndex === FeedbackPopup.TranslationPanel
            text: host.dialogue.wordLine.text
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
        Text {
            width: parent.width
            visible: host.panelIndex === FeedbackPopup.MainPanel
            text: qsTr("Was stimmt an diesem Wort nicht? Dein Mailprogramm öffnet sich mit einer fertigen Nachricht.")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.WordWrap
        }
        PrimaryButton {
            id: doesntFit
            objectName: "feedbackDoesntFit"
            visible: host.panelIndex === FeedbackPopup.MainPanel
            width: parent.width
            button: host.popup.doesntFitButton
        }
        PrimaryButton {
            objectName: "feedbackWrongArticle"
            visible: host.panelIndex === FeedbackPopup.MainPanel
            width: parent.width
            button: host.popup.wrongArticleButton
        }
        PrimaryButton {
            objectName: "feedbackWrongTranslation"
            visible: host.panelIndex === FeedbackPopup.MainPanel
            width: parent.width
            button: host.popup.wrongTranslationButton
        }

        // --- Language panel: 22 languages ---
        Text {
            width: parent.width
            visible: host.panelIndex === FeedbackPopup.LanguagePanel
            text: qsTr("In welcher Sprache ist die Übersetzung falsch?")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.WordWrap
        }
        Grid {
            id: languageGrid
            objectName: "feedbackLanguages"
            visible: host.panelIndex === FeedbackPopup.LanguagePanel
            width: parent.width
            columns: width >= 520 ? 3 : 2
            spacing: Theme.spaceS
            readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
            readonly property Item firstButton: languageRepeater.count > 0 ? languageRepeater.itemAt(0) : null
            Repeater {
                id: languageRepeater
                // In the alphabetical order of the German names, as in the settings.
                model: Array.from(host.popup.languageButtons)
                    .sort((a, b) => a.button.label.localeCompare(b.button.label))
                PrimaryButton {
                    required property FeedbackLanguageButton modelData
                    objectName: "feedbackLanguage" + modelData.myLanguage
                    width: languageGrid.cellWidth
                    implicitWidth: 0
                    leftPadding: Theme.spaceS
                    rightPadding: Theme.spaceS
                    // Smaller type in a narrow window, so that "Niederländisch" fits.
                    font.pixelSize: languageGrid.cellWidth < 150 ? Theme.fontSmall : Theme.fontBody
                    secondary: true
                    button: modelData.button
                }
            }
        }

        // --- Translation panel: the right translation ---
        Text {
            width: parent.width
            visible: host.panelIndex === FeedbackPopup.TranslationPanel
            text: qsTr("Wie lautet die richtige Übersetzung (%1)?").arg(host.popup.translationLanguageName)
            textFormat: Text.PlainText
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.WordWrap
        }
        OwnLessonNameField {
            id: translationField
            objectName: "feedbackTranslationField"
            visible: host.panelIndex === FeedbackPopup.TranslationPanel
            width: parent.width
            input: host.popup.translationInputField
            accessibleName: qsTr("Richtige Übersetzung")
            Keys.onReturnPressed: host.popup.sendTranslationButton.Click()
            Keys.onEnterPressed: host.popup.sendTranslationButton.Click()
        }

        // --- Thanks / failure ---
        Text {
            width: parent.width
            visible: host.panelIndex === FeedbackPopup.ThanksPanel
            text: qsTr("Dein Mailprogramm hat die Nachricht geöffnet. Schicke sie ab, und wir sehen uns das Wort an.")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            visible: host.panelIndex === FeedbackPopup.FailedPanel
            text: qsTr("Es hat sich kein Mailprogramm geöffnet. Betreff und Text der Nachricht sind in der Zwischenablage: füge sie in eine Mail an diese Adresse ein.")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.WordWrap
        }
        TextEdit {
            objectName: "feedbackAddress"
            visible: host.panelIndex === FeedbackPopup.FailedPanel
            width: parent.width
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: false
            text: host.popup.feedbackAddress
            textFormat: TextEdit.PlainText
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            wrapMode: TextEdit.WrapAnywhere
        }

        buttons: [
            PrimaryButton {
                objectName: "feedbackSendTranslation"
                visible: host.panelIndex === FeedbackPopup.TranslationPanel
                width: parent.width
                button: host.popup.sendTranslationButton
            },
            PrimaryButton {
                objectName: "feedbackLanguageBack"
                visible: host.panelIndex === FeedbackPopup.LanguagePanel
                width: parent.width
                secondary: true
                button: host.popup.languageBackButton
            },
            PrimaryButton {
                objectName: "feedbackTranslationBack"
                visible: host.panelIndex === FeedbackPopup.TranslationPanel
                width: parent.width
                secondary: true
                button: host.popup.translationBackButton
            },
            PrimaryButton {
                id: thanksClose
                objectName: "wordFeedbackClose"
                visible: host.panelIndex === FeedbackPopup.MainPanel || host.panelIndex === FeedbackPopup.ThanksPanel
                width: parent.width
                secondary: host.panelIndex === FeedbackPopup.MainPanel
                button: host.dialogue.closeButton
            },
            PrimaryButton {
                id: failedClose
                objectName: "feedbackFailedClose"
                visible: host.panelIndex === FeedbackPopup.FailedPanel
                width: parent.width
                button: host.dialogue.closeButton
            }
        ]
    }
}
