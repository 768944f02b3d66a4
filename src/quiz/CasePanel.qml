import QtQuick
import Genuvo

// One case of the word card (Akkusativ, Dativ or Genitiv): its singular and plural form, each
// with its article in the article's colour.
Rectangle {
    id: panel

    required property InteractionGroup group
    required property CaseRow singular
    required property CaseRow plural
    property string title

    visible: group.shown
    implicitHeight: column.implicitHeight + 2 * Theme.spaceM
    radius: Theme.radiusM
    color: Theme.background
    border.color: Theme.cardBorder
    border.width: 1

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spaceM
        spacing: Theme.spaceXs

        Text {
            width: parent.width
            text: panel.title
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTiny
            font.weight: Font.DemiBold
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 0.6
        }

        Repeater {
            model: [panel.singular, panel.plural]
            delegate: Text {
                required property CaseRow modelData
                objectName: modelData.plural ? "casePlural" : "caseSingular"
                width: column.width
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                // A form the noun lacks (no plural) is the dash alone, without an article before it.
                text: modelData.text.text === "-" ? "-"
                      : "<b><font color=\"" + modelData.articleImage.color + "\">" + modelData.articleText.text
                      + "</font></b> " + modelData.text.text.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.articleText.text + " " + modelData.text.text
            }
        }
    }
}
