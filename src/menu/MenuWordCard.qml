import QtQuick
import Genuvo

// A word's card opened from the lesson information, read-only: the noun with its article, the
// learner's counts (with "wordStats"), pronunciation, plural, the chosen translations, the
// explanation, the example and, on request, the accusative, dative and genitive forms (the case
// button; K does the same), drawn from the quiz's WordCard elements.
//
// A dialogue of the menu (sort order 8): Escape, Enter or a click beside it closes it.
//
//   MenuWordCard { menu: view.menu }
DialogueHost {
    id: root
    objectName: "menuWordCard"

    required property MenuScreenController menu
    readonly property WordCard card: menu.wordCard
    readonly property bool narrow: width < 520

    group: menu.wordInfoPanel
    sortOrder: 8
    onEscapePressed: root.menu.CloseWordInfoDialogue()
    onBackdropClicked: root.menu.CloseWordInfoDialogue()
    Keys.onReturnPressed: root.menu.CloseWordInfoDialogue()
    Keys.onSpacePressed: root.menu.CloseWordInfoDialogue()
    onKeyPressed: (key, modifiers) => {
        if (key === Qt.Key_K && modifiers === Qt.NoModifier)
            root.card.caseForms.kasusButton.Click()
    }

    // Opened case forms are brought into sight (below the example they may start off the card),
    // once the column has laid them out.
    Connections {
        target: root.card.caseForms
        function onKasusPanelsVisibleChanged() {
            if (root.card.caseForms.kasusPanelsVisible)
                revealLater.restart()
        }
    }
    Timer {
        id: revealLater
        interval: 40
        onTriggered: {
            const panels = caseForms.panels
            if (!panels.visible)
                return
            const top = panels.mapToItem(content, 0, 0).y
            const bottom = top + panels.height
            let target = flick.contentY
            if (bottom > flick.contentY + flick.height)
                target = Math.min(bottom - flick.height, top - Theme.spaceS)
            target = Math.max(0, Math.min(flick.contentHeight - flick.height, target))
            if (target !== flick.contentY) {
                reveal.to = target
                reveal.restart()
            }
        }
    }
    NumberAnimation {
        id: reveal
        target: flick
        property: "contentY"
        duration: Theme.durationFade
        easing.type: Easing.OutCubic
    }

    component InfoLine: Column {
        property string label
        property string value
        property bool styled: false
        width: parent ? parent.width : 0
        spacing: 2
        visible: value !== "" && value !== "-"
        Text {
            text: parent.label
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTiny
        }
        Text {
            width: parent.width
            text: parent.value
            textFormat: parent.styled ? Text.StyledText : Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
        }
    }

    Card {
        id: frame
        elevation: 2
        width: Math.min(root.width - (root.narrow ? 2 * Theme.spaceM : 4 * Theme.spaceL), 520)
        height: Math.min(root.height - 2 * Theme.spaceL, content.implicitHeight + closeButton.height + 3 * Theme.spaceL + Theme.spaceXl)
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }

        Flickable {
            id: flick
            objectName: "menuWordCardScroll"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: closeButton.top
            anchors.margins: Theme.spaceL
            anchors.topMargin: Theme.spaceXl
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: content
                width: parent.width
                spacing: Theme.spaceM

                Row {
                    spacing: Theme.spaceM
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 58
                        height: 32
                        radius: 16
                        color: root.card.articleSingularImage.color
                        Text {
                            anchors.centerIn: parent
                            text: root.card.articleSingularText.text
                            color: Theme.textOnAccent
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        objectName: "cardNoun"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.card.wordText.styledText
                        textFormat: Text.StyledText
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontTitle
                        font.weight: Font.Bold
                    }
                }
                Text {
                    visible: root.card.WordSingularIpa.shown && root.card.wordTextIpa.text !== "[-]"
                    text: root.card.wordTextIpa.text
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                Row {
                    visible: root.card.WordStatsPanel.shown
                    spacing: Theme.spaceM
                    Text { text: qsTr("✓ %1 richtig").arg(root.card.wordStatsTextRight.text); color: Theme.success; font.family: Theme.fontFamily; font.pixelSize: Theme.fontSmall }
                    Text { text: qsTr("✗ %1 falsch").arg(root.card.wordStatsTextWrong.text); color: Theme.error; font.family: Theme.fontFamily; font.pixelSize: Theme.fontSmall }
                }
                InfoLine {
                    visible: root.card.WordPanelPlural.shown && root.card.wordTextPlural.text !== "" && root.card.wordTextPlural.text !== "-"
                    label: qsTr("Plural")
                    value: root.card.articlePluralText.text + " " + root.card.wordTextPlural.text
                }
                Repeater {
                    // Made when the card shows; in the alphabetical order of the language names.
                    model: root.visible ? Array.from(root.card.TranslationsPanels).sort((a, b) => a.languageLabel.localeCompare(b.languageLabel)) : []
                    InfoLine {
                        required property WordPanelTranslation modelData
                        visible: modelData.isEnabled && modelData.shown && modelData.myText.text !== "-"
                        label: modelData.languageLabel
                        value: modelData.myText.text
                    }
                }
                InfoLine {
                    visible: root.card.WordPanelMeaning.shown && value !== "" && value !== "-"
                    label: qsTr("Bedeutung")
                    value: root.card.wordTextMeaning.text
                }
                InfoLine {
                    visible: root.card.WordPanelExample.shown && value !== "" && value !== "-"
                    label: qsTr("Beispiel")
                    value: root.card.wordTextExample.text
                }
                CaseFormsView {
                    id: caseForms
                    forms: root.card.caseForms
                    wide: content.width >= 440
                    keyHint: "K"
                }
            }
        }

        PrimaryButton {
            id: closeButton
            objectName: "wordCardClose"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spaceL
            secondary: true
            button: root.menu.wordInfoCloseButton
        }
    }
}
