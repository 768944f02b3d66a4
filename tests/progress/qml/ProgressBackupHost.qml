import QtQuick
import Genuvo

Rectangle {
    id: root
    required property ProgressBackup backup
    color: Theme.background
    ProgressBackupView {
        objectName: "backupView"
        x: Theme.spaceL
        y: Theme.spaceL
        width: Math.min(root.width - 2 * Theme.spaceL, 640)
        backup: root.backup
    }
}
