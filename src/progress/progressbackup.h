#pragma once
// Saving and restoring all progress from the settings: the learner picks a file (".genuvo") in a
// file dialogue; export writes it, import checks it and, when it is sound, replaces the
// statistics, own lessons and preferences (the state before is kept as one more backup in the
// data folder's "backups"), then reloads what the app holds of them and opens the menu afresh.
// Also the daily backup at start.
//
//   ProgressBackupView { backup: settings.backup }     // qrc:/Genuvo/progress/ProgressBackupView.qml
#include "platform/gameobject.h"
#include "platform/routine.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace gv {

class ProgressBackup : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The progress backup belongs to the settings")
    Q_PROPERTY(QString message READ Message NOTIFY messageChanged)
    Q_PROPERTY(bool failed READ Failed NOTIFY messageChanged)
    Q_PROPERTY(bool busy READ Busy NOTIFY messageChanged)

public:
    explicit ProgressBackup(QObject* parent = nullptr);

    // Where the learner's files are: the statistics database and the preferences file.
    static QString StatsFile();
    static QString PreferencesFile();
    static QString BackupFolder();

    // The file the export dialogue suggests: "genuvo-fortschritt-<date>.genuvo" in Documents
    // (or the home folder).
    Q_INVOKABLE QUrl SuggestedExportFile() const;
    Q_INVOKABLE QUrl DocumentsFolder() const;
    Q_INVOKABLE bool ExportTo(const QUrl& file);
    // Checks and restores; on success reloads the stores and the curriculum, then the menu.
    Q_INVOKABLE bool ImportFrom(const QUrl& file);

    const QString& Message() const { return message_; }
    bool Failed() const { return failed_; }
    bool Busy() const { return busy_; }

    // The day's backup at start (nothing when the day has one or there is no progress yet);
    // the path written, else empty.
    static QString MakeDailyBackup(const QDate& today);

signals:
    void messageChanged();
    // The stores hold the imported state (the menu reload follows).
    void imported();

private:
    void Say(const QString& message, bool failed);
    Routine ReloadAfterImport();

    QString message_;
    bool failed_ = false;
    bool busy_ = false;
};

} // namespace gv
