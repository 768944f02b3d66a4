import QtQuick
import Genuvo

// A one-line text field bound to an InputElement: typing goes through SetTextFromUser (the element
// filters it and the field shows what it kept), the element's focus requests focus the field.
// `readOnly` shows the text for selecting and copying only (Ctrl+A, Ctrl+C).
FocusScope {
    id: field

    required property InputElement input
    property bool readOnly: false
    property string accessibleName: ""

    implicitHeight: Theme.buttonHeight
    activeFocusOnTab: true

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusS
        color: Theme.card
        border.width: editor.activeFocus ? 2 : 1
        border.color: editor.activeFocus ? Theme.focusRing : Theme.cardBorder
    }

    TextInput {
        id: editor
        objectName: "nameFieldEditor"
        anchors.fill: parent
        anchors.leftMargin: Theme.spaceM
        anchors.rightMargin: Theme.spaceM
        verticalAlignment: TextInput.AlignVCenter
        focus: true
        clip: true
        readOnly: field.readOnly
        selectByMouse: true
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        color: Theme.text
        selectionColor: Theme.accentSoft
        selectedTextColor: Theme.text
        text: field.input ? field.input.text : ""
        maximumLength: field.input && field.input.characterLimit > 0 ? field.input.characterLimit : 32767
        Accessible.role: Accessible.EditableText
        Accessible.name: field.accessibleName
        onTextEdited: {
            if (!field.input)
                return
            field.input.SetTextFromUser(text)
            if (text !== field.input.text)
                text = field.input.text
        }
        // A link to copy shows from its start.
        onTextChanged: if (field.readOnly && !activeFocus) cursorPosition = 0
        onActiveFocusChanged: if (field.input) field.input.ReportFocus(activeFocus)
        Keys.onReturnPressed: (event) => event.accepted = false
        Keys.onEnterPressed: (event) => event.accepted = false
    }

    Text {
        anchors.fill: editor
        verticalAlignment: Text.AlignVCenter
        visible: editor.text.length === 0
        text: field.input ? field.input.hintText : ""
        textFormat: Text.PlainText
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        elide: Text.ElideRight
    }

    Connections {
        target: field.input
        function onShownTextChanged() { if (editor.text !== field.input.text) editor.text = field.input.text }
        function onFocusRequested() { editor.forceActiveFocus() }
    }
}
