import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Window
import Genuvo

// Saving and restoring all progress: two buttons that open a file dialogue, and the outcome in a
// line below them (in the error colour when it failed). For the settings panel.
// Keys: the open dialogue takes the keyboard (Escape closes it); when it closes, however it
// closes, the focus goes back to the button that opened it. The owner closes an open dialogue
// first on Escape (closeDialogue()) should a key reach it.
// In a narrow window Qt's dialogue puts its buttons in a row of their own below the filter, so
// that the file name keeps the width of the dialogue (beside the buttons it had a few pixels).
Column {
    id: view

    required property ProgressBackup backup
    readonly property bool dialogueOpen: saveDialog.visible || openDialog.visible

    // Closes an open dialogue as its Cancel would; false when none was open.
    function closeDialogue() {
        if (!view.dialogueOpen)
            return false
        for (const dialog of [saveDialog, openDialog])
            if (dialog.visible)
                dialog.reject()
        return true
    }

    // The button that opened the dialogue has the focus again, once the dialogue is gone.
    property Item opener: null
    function openFrom(button, dialog) {
        view.opener = button
        dialog.open()
    }

    // Below this width of the dialogue its buttons go under the filter.
    readonly property real stackedBelow: 560
    // Qt's dialogue draws in the window's popup layer; its footer is the grid that holds the
    // file name field and the button box.
    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = view.findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function fitDialogue() {
        const window = view.Window.window
        if (!view.dialogueOpen || !window)
            return
        const field = view.findNamed(window.contentItem, "fileNameTextField")
        const grid = field ? field.parent : null
        if (!grid)
            return
        let box = null
        let filter = null
        for (let i = 0; i < grid.children.length; ++i) {
            const child = grid.children[i]
            if (child.standardButtons !== undefined)
                box = child
            else if (child.displayText !== undefined)
                filter = child
        }
        if (!box || !filter)
            return
        let dialogue = grid
        while (dialogue.parent && dialogue.parent !== window.contentItem && dialogue.parent.parent !== window.contentItem)
            dialogue = dialogue.parent
        const stacked = dialogue.width < view.stackedBelow
        box.Layout.row = stacked ? 2 : 1
        box.Layout.column = stacked ? 0 : 2
        box.Layout.columnSpan = stacked ? 2 : 1
        box.Layout.alignment = stacked ? Qt.AlignRight : 0
        box.Layout.leftMargin = stacked ? 20 : 0
        // The field and the filter reach the right edge then: the dialogue's margin beside them.
        field.Layout.rightMargin = stacked ? 20 : 0
        filter.Layout.rightMargin = stacked ? 20 : 0
    }
    Connections {
        target: view.Window.window
        enabled: view.dialogueOpen
        function onWidthChanged() { Qt.callLater(view.fitDialogue) }
    }
    function giveFocusBack() {
        if (view.dialogueOpen || !view.opener)
            return
        const button = view.opener
        view.opener = null
        if (button.visible)
            button.forceActiveFocus(Qt.PopupFocusReason)
    }
    onDialogueOpenChanged: Qt.callLater(dialogueOpen ? view.fitDialogue : view.giveFocusBack)

    spacing: Theme.spaceM

    Text {
        width: parent.width
        text: qsTr("Sichere deinen Fortschritt (Statistik, eigene Lektionen, Einstellungen) in einer Datei oder hole ihn aus einer Sicherung zurück. Genuvo legt außerdem jeden Tag selbst eine Sicherung an.")
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.WordWrap
    }

    Flow {
        width: parent.width
        spacing: Theme.spaceM
        PrimaryButton {
            id: exportButton
            objectName: "exportButton"
            secondary: true
            text: qsTr("Fortschritt sichern …")
            enabled: !view.backup.busy
            onActivated: {
                saveDialog.selectedFile = view.backup.SuggestedExportFile()
                view.openFrom(exportButton, saveDialog)
            }
        }
        PrimaryButton {
            id: importButton
            objectName: "importButton"
            secondary: true
            text: qsTr("Sicherung einspielen …")
            enabled: !view.backup.busy
            onActivated: {
                openDialog.currentFolder = view.backup.DocumentsFolder()
                view.openFrom(importButton, openDialog)
            }
        }
    }

    Text {
        objectName: "backupMessage"
        width: parent.width
        visible: text !== ""
        text: view.backup.message
        textFormat: Text.PlainText
        color: view.backup.failed ? Theme.error : Theme.success
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.WrapAnywhere
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // The dialogues belong to the window that shows the view (also when the view was made before
    // it went into a window).
    FileDialog {
        id: saveDialog
        parentWindow: view.Window.window
        title: qsTr("Fortschritt sichern")
        fileMode: FileDialog.SaveFile
        // Qt's own dialogue would say "Öffnen" here too.
        acceptLabel: qsTr("Speichern")
        defaultSuffix: "genuvo"
        nameFilters: [qsTr("Genuvo-Sicherung (*.genuvo)")]
        onAccepted: view.backup.ExportTo(selectedFile)
    }
    FileDialog {
        id: openDialog
        parentWindow: view.Window.window
        title: qsTr("Sicherung einspielen")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Genuvo-Sicherung (*.genuvo)")]
        onAccepted: view.backup.ImportFrom(selectedFile)
    }
}
