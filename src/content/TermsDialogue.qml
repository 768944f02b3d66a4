import QtQuick
import Genuvo

// The terms dialogue: the privacy notes and the terms of use to read, one toggle for each, and
// the proceed button, which works only while both toggles are on (AgreeToTermsPopup decides).
// Nothing behind it reacts while it is shown.
// Keyboard: Tab moves between the toggles and buttons, Space uses the focused one, Enter proceeds
// once both toggles are on (on the quit link it quits), Page Up/Down and the arrow keys scroll the texts.
InputBlocker {
    id: root

    property AgreeToTermsPopup popup: null
    property QuitApp quitApp: null

    dimming: Theme.dimOpacity

    component SectionTitle: Text {
        width: parent ? parent.width : 0
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontHeading
        font.weight: Font.DemiBold
        wrapMode: Text.WordWrap
    }

    component BodyText: Text {
        width: parent ? parent.width : 0
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        lineHeight: 1.25
        wrapMode: Text.WordWrap
        textFormat: Text.StyledText
    }

    DialogueFrame {
        id: frame
        focus: true
        maximumHeight: 760
        fillHeight: true
        bodyInset: true
        bodyObjectName: "termsTexts"
        titleSize: Theme.fontTitle
        title: qsTr("Willkommen bei Genuvo")

        Keys.onReturnPressed: if (proceed.usable) root.popup.proceedButton.Click()
        Keys.onEnterPressed: if (proceed.usable) root.popup.proceedButton.Click()

        header: [
            Text {
                width: parent ? parent.width : 0
                text: qsTr("Bevor es losgeht: Bitte lies die Hinweise zum Datenschutz und die Nutzungsbedingungen und stimme beiden zu.")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                wrapMode: Text.WordWrap
            },
            Rectangle {
                width: parent ? parent.width : 0
                height: promise.implicitHeight + 2 * Theme.spaceM
                radius: Theme.radiusM
                color: Theme.accentSoft

                Text {
                    id: promise
                    anchors.fill: parent
                    anchors.margins: Theme.spaceM
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Alles bleibt auf deinem Gerät. Genuvo sendet nichts, an niemanden.")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.weight: Font.Medium
                    wrapMode: Text.WordWrap
                }
            }
        ]

        // The two texts, scrollable.
        SectionTitle { text: qsTr("Datenschutz") }
        BodyText {
            objectName: "privacyText"
            text: root.popup ? root.popup.privacyText.text.styledText : ""
        }
        Item { width: 1; height: Theme.spaceS }
        SectionTitle { text: qsTr("Nutzungsbedingungen") }
        BodyText {
            objectName: "termsText"
            text: root.popup ? root.popup.agbText.text.styledText : ""
        }

        buttons: [
            ToggleRow {
                objectName: "privacyToggle"
                width: parent ? parent.width : 0
                toggle: root.popup ? root.popup.privacyToggle : null
                label: qsTr("Ich habe die Hinweise zum Datenschutz gelesen und bin einverstanden.")
            },
            ToggleRow {
                objectName: "agbToggle"
                width: parent ? parent.width : 0
                toggle: root.popup ? root.popup.agbToggle : null
                label: qsTr("Ich akzeptiere die Nutzungsbedingungen.")
            },
            PrimaryButton {
                id: proceed
                objectName: "proceedButton"
                width: parent ? parent.width : 0
                button: root.popup ? root.popup.proceedButton : null
                enabled: root.popup !== null
                text: qsTr("Weiter")
            },
            LinkButton {
                objectName: "quitButton"
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                muted: true
                text: qsTr("Nicht jetzt – Genuvo beenden")
                onActivated: if (root.quitApp) root.quitApp.Quit()
            }
        ]
    }
}
