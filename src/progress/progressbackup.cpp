/*
 * Runs export, import and daily backup on the app's own files and reports the outcome of the first
 * two through Say. Both save the preference store beforehand, so the archive matches what is in
 * memory. A successful import refreshes the in-memory copies, then starts ReloadAfterImport, which
 * reloads books and lessons and queues a new menu. While that routine runs, busy_ makes further
 * exports and imports return false without a message.
 */
#include "progress/progressbackup.h"

#include "content/datacontroller.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/screens.h"
#include "progress/progressarchive.h"
#include "progress/statisticsmanager.h"
#include "settings/playerprefsservice.h"

#include <QDir>
#include <QStandardPaths>

namespace gv {

ProgressBackup::ProgressBackup(QObject* parent) : GameObject(parent) {}

QString ProgressBackup::StatsFile()
{
    return Files::Join(Files::Join(Files::DataPath(), QStringLiteral("data")), QStringLiteral("my_stats.sqlite"));
}

QString ProgressBackup::PreferencesFile() { return PreferenceStore::DefaultFilePath(); }

QString ProgressBackup::BackupFolder() { return Files::Join(Files::DataPath(), QStringLiteral("backups")); }

QUrl ProgressBackup::DocumentsFolder() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QUrl ProgressBackup::SuggestedExportFile() const
{
    const QString name = QStringLiteral("genuvo-fortschritt-") + Clock::Get().LocalNow().date().toString(Qt::ISODate) +
                         ProgressArchive::suffix;
    return QUrl::fromLocalFile(QDir(DocumentsFolder().toLocalFile()).filePath(name));
}

void ProgressBackup::Say(const QString& message, bool failed)
{
    // Both fields are set before the signal, so a listener reads a text and a failure flag that
    // belong together.
    message_ = message;
    failed_ = failed;
    emit messageChanged();
}

bool ProgressBackup::ExportTo(const QUrl& file)
{
    // A plain path without a scheme is not a local-file URL, so its text is taken as it stands.
    QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (path.isEmpty() || busy_)
        return false;
    // "kopie" becomes "kopie.genuvo". The comparison is case-sensitive, so "kopie.GENUVO" gets the
    // suffix added as well.
    if (!path.endsWith(ProgressArchive::suffix))
        path += ProgressArchive::suffix;
    // Unsaved preferences go into the file too.
    PreferenceStore::Get().Save();
    const auto result = ProgressArchive(StatsFile(), PreferencesFile()).Export(path);
    if (!result.ok) {
        Say(result.message, true);
        return false;
    }
    Log::Debug(QStringLiteral("progress exported to ") + path);
    Say(QStringLiteral("Dein Fortschritt ist gesichert: ") + QDir::toNativeSeparators(path), false);
    return true;
}

bool ProgressBackup::ImportFrom(const QUrl& file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (path.isEmpty() || busy_)
        return false;
    PreferenceStore::Get().Save();
    // The time down to the second keeps several imports on one day apart. The "vor-import-" prefix
    // does not match the genuvo-* pattern of DailyBackups, so these files are neither counted nor
    // removed as daily backups.
    const QString keep = Files::Join(BackupFolder(), QStringLiteral("vor-import-") +
                                                         Clock::Get().LocalNow().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                                                         ProgressArchive::suffix);
    const auto result = ProgressArchive(StatsFile(), PreferencesFile()).Import(path, keep);
    if (!result.ok) {
        Say(result.message, true);
        return false;
    }
    Log::Debug(QStringLiteral("progress imported from ") + path);
    // The app's copies of what the files hold: the preferences in memory, the statistics' kept
    // connection and count, the curriculum's crowns and own lessons.
    if (auto* store = dynamic_cast<FilePreferenceStore*>(&PreferenceStore::Get()))
        store->Reload();
    if (PlayerPrefsService* prefs = PlayerPrefsService::Instance())
        prefs->Init();
    if (StatisticsManager* stats = StatisticsManager::Instance())
        stats->ForgetKeptCounts();
    Say(QStringLiteral("Dein Fortschritt ist wiederhergestellt."), false);
    emit imported();
    // Set before the routine starts, because the routine clears it; the other way round, a routine
    // that finished at once would leave it true for good.
    busy_ = true;
    StartRoutine(ReloadAfterImport());
    return true;
}

Routine ProgressBackup::ReloadAfterImport()
{
    if (DataController* dc = DataController::Instance()) {
        co_await dc->LoadBooks();
        co_await dc->LoadUserLessons();
    }
    // Cleared before the signal, so listeners that look at the flag again find it false.
    busy_ = false;
    emit messageChanged();
    // The menu is built afresh after this routine has ended: the settings (and this object) go
    // with the old menu.
    if (ScreenManager* screens = ScreenManager::Instance())
        QMetaObject::invokeMethod(screens, "load", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("MenuScreen")));
}

// Does not save the preference store first, so the backup holds the preferences as last written to
// disk. The result is only returned, not shown to the learner.
QString ProgressBackup::MakeDailyBackup(const QDate& today)
{
    return ProgressArchive(StatsFile(), PreferencesFile()).MakeDailyBackup(BackupFolder(), today);
}

} // namespace gv
