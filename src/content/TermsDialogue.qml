import QtQuick
import Genuvo

// The terms dialogue: the privacy notes and the terms of use to read, one toggle for each, and
// the proceed button, which works only while both toggles are on (AgreeToTermsPopup decides).
// Keyboard: Tab moves between the toggles and buttons, Space uses the focused one, Enter proceeds
// once both toggles are on (on the quit link it quits), Page Up/Down and the arrow keys scroll the texts.
Item {
    id: root
    focus: true

    property var popup: null      // AgreeToTermsPopup
    property var quitApp: null    // QuitApp

    // Dims the brand behind the dialogue and keeps taps from reaching it.
    Rectangle {
        anchors.fill: parent
        color: Theme.dim
        opacity: Theme.dimOpacity
    }
    MouseArea {
        anchors.fill: parent
    }

    Keys.onPressed: (event) => {
        const page = texts.height * 0.9
        const scrollBy = (dy) => {
            texts.contentY = Math.max(0, Math.min(texts.contentHeight - texts.height, texts.contentY + dy))
        }
        if (event.key === Qt.Key_PageDown) scrollBy(page)
        else if (event.key === Qt.Key_PageUp) scrollBy(-page)
        else if (event.key === Qt.Key_Down) scrollBy(40)
        else if (event.key === Qt.Key_Up) scrollBy(-40)
        else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && proceed.usable)
            root.popup.proceedButton.Click()
        else return
        event.accepted = true
    }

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

    // A switch with its label; the whole row is the touch target.
    component ToggleRow: Item {
        id: row
        property var toggle: null     // ToggleElement
        property string label
        property string objectKey
        objectName: objectKey
        width: parent ? parent.width : 0
        height: Math.max(44, labelText.implicitHeight + Theme.spaceS)

        readonly property bool on: toggle !== null && toggle.isOn
        activeFocusOnTab: true
        Keys.onSpacePressed: if (row.toggle) row.toggle.ToggleFromUser()

        FocusRing {}

        Rectangle {
            id: track
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 28
            radius: height / 2
            color: row.on ? Theme.accent : Theme.disabled
            Behavior on color { ColorAnimation { duration: Theme.durationFast } }

            Rectangle {
                width: 22
                height: 22
                radius: 11
                y: 3
                x: row.on ? parent.width - width - 3 : 3
                color: Theme.card
                Behavior on x { NumberAnimation { duration: Theme.durationFast; easing.type: Easing.OutCubic } }
            }
        }

        Text {
            id: labelText
            anchors.left: track.right
            anchors.leftMargin: Theme.spaceM
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WordWrap
        }

        MouseArea {
            anchors.fill: parent
            onClicked: if (row.toggle) row.toggle.ToggleFromUser()
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spaceL, 520)
        height: Math.min(parent.height - 2 * Theme.spaceXl, 760)
        radius: Theme.radiusL
        color: Theme.card
        border.color: Theme.cardBorder
        border.width: 1

        Column {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spaceXl
            spacing: Theme.spaceM

            Text {
                width: parent.width
                text: "Willkommen bei Genuvo"
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }

            Text {
                width: parent.width
                text: "Bevor es losgeht: Bitte lies die Hinweise zum Datenschutz und die Nutzungsbedingungen und stimme beiden zu."
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                wrapMode: Text.WordWrap
            }

            Rectangle {
                width: parent.width
                height: promise.implicitHeight + 2 * Theme.spaceM
                radius: Theme.radiusM
                color: Theme.accentSoft

                Text {
                    id: promise
                    anchors.fill: parent
                    anchors.margins: Theme.spaceM
                    verticalAlignment: Text.AlignVCenter
                    text: "Alles bleibt auf deinem Gerät. Genuvo sendet nichts, an niemanden."
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.weight: Font.Medium
                    wrapMode: Text.WordWrap
                }
            }
        }

        // The two texts, scrollable.
        Rectangle {
            id: textBox
            anchors.top: header.bottom
            anchors.topMargin: Theme.spaceL
            anchors.bottom: footer.top
            anchors.bottomMargin: Theme.spaceL
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Theme.spaceXl
            anchors.rightMargin: Theme.spaceXl
            radius: Theme.radiusM
            color: Theme.background
            border.color: Theme.cardBorder
            border.width: 1
            clip: true

            Flickable {
                id: texts
                objectName: "termsTexts"
                anchors.fill: parent
                anchors.margins: Theme.spaceL
                contentWidth: width
                contentHeight: textColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: textColumn
                    width: texts.width - Theme.spaceS
                    spacing: Theme.spaceM

                    SectionTitle { text: "Datenschutz" }
                    BodyText {
                        objectName: "privacyText"
                        text: root.popup ? root.popup.privacyText.text.styledText : ""
                    }
                    Item { width: 1; height: Theme.spaceS }
                    SectionTitle { text: "Nutzungsbedingungen" }
                    BodyText {
                        objectName: "termsText"
                        text: root.popup ? root.popup.agbText.text.styledText : ""
                    }
                }
            }

            // Where the reader is in the texts.
            Rectangle {
                visible: texts.contentHeight > texts.height
                anchors.right: parent.right
                anchors.rightMargin: 4
                y: texts.y + texts.visibleArea.yPosition * texts.height
                width: 4
                height: Math.max(24, texts.visibleArea.heightRatio * texts.height)
                radius: 2
                color: Theme.cardBorder
            }
        }

        Column {
            id: footer
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spaceXl
            spacing: Theme.spaceM

            ToggleRow {
                objectKey: "privacyToggle"
                toggle: root.popup ? root.popup.privacyToggle : null
                label: "Ich habe die Hinweise zum Datenschutz gelesen und bin einverstanden."
            }

            ToggleRow {
                objectKey: "agbToggle"
                toggle: root.popup ? root.popup.agbToggle : null
                label: "Ich akzeptiere die Nutzungsbedingungen."
            }

            Rectangle {
                id: proceed
                objectName: "proceedButton"
                readonly property bool usable: root.popup !== null && root.popup.proceedButton.interactable
                activeFocusOnTab: true
                Keys.onSpacePressed: if (usable) root.popup.proceedButton.Click()
                Keys.onReturnPressed: if (usable) root.popup.proceedButton.Click()
                Keys.onEnterPressed: if (usable) root.popup.proceedButton.Click()
                width: parent.width
                height: Theme.buttonHeight
                radius: Theme.radiusM
                color: !usable ? Theme.disabled : (proceedArea.pressed ? Theme.accentPressed : Theme.accent)
                Behavior on color { ColorAnimation { duration: Theme.durationFast } }

                Text {
                    anchors.centerIn: parent
                    text: "Weiter"
                    color: Theme.textOnAccent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.DemiBold
                }

                FocusRing {}

                MouseArea {
                    id: proceedArea
                    anchors.fill: parent
                    enabled: proceed.usable
                    onClicked: root.popup.proceedButton.Click()
                }
            }

            Text {
                objectName: "quitButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Nicht jetzt – Genuvo beenden"
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.underline: quitArea.containsMouse || activeFocus
                activeFocusOnTab: true
                Keys.onSpacePressed: if (root.quitApp) root.quitApp.Quit()
                Keys.onReturnPressed: if (root.quitApp) root.quitApp.Quit()
                Keys.onEnterPressed: if (root.quitApp) root.quitApp.Quit()

                MouseArea {
                    id: quitArea
                    anchors.fill: parent
                    anchors.margins: -Theme.spaceS
                    hoverEnabled: true
                    onClicked: if (root.quitApp) root.quitApp.Quit()
                }
            }
        }
    }
}
