import QtQuick
import QtQuick.Dialogs
import Genuvo

// Saving and restoring all progress: two buttons that open a file dialogue, and the outcome in a
// line below them (in the error colour when it failed). For the settings panel.
Column {
    id: view

    required property ProgressBackup backup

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
            objectName: "exportButton"
            secondary: true
            text: qsTr("Fortschritt sichern …")
            enabled: !view.backup.busy
            onActivated: {
                saveDialog.selectedFile = view.backup.SuggestedExportFile()
                saveDialog.open()
            }
        }
        PrimaryButton {
            objectName: "importButton"
            secondary: true
            text: qsTr("Sicherung einspielen …")
            enabled: !view.backup.busy
            onActivated: {
                openDialog.currentFolder = view.backup.DocumentsFolder()
                openDialog.open()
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

    FileDialog {
        id: saveDialog
        title: qsTr("Fortschritt sichern")
        fileMode: FileDialog.SaveFile
        defaultSuffix: "genuvo"
        nameFilters: [qsTr("Genuvo-Sicherung (*.genuvo)")]
        onAccepted: view.backup.ExportTo(selectedFile)
    }
    FileDialog {
        id: openDialog
        title: qsTr("Sicherung einspielen")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Genuvo-Sicherung (*.genuvo)")]
        onAccepted: view.backup.ImportFrom(selectedFile)
    }
}
