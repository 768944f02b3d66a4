#pragma once
// All of a learner's progress as one file, and back: statistics, own lessons (and every other
// table of the user database) and the preferences, in a single SQLite file ".genuvo".
//
//   gv::ProgressArchive archive(statsFile, preferencesFile);
//   auto written = archive.Export("/home/me/genuvo-backup.genuvo");
//   auto restored = archive.Import("/home/me/genuvo-backup.genuvo", keepCurrentAs);
//   if (!restored.ok) show(restored.message);                       // German, for the learner
//
// An archive is a copy of the user database made with SQLite's online backup, plus a table
// `genuvo_archive` (key, value) with the format version, the app version, when it was made, a
// running number, the text of the preferences file and a SHA-256 checksum over all of it. Import
// checks the file first (readable SQLite, integrity, format version, checksum, the tables and
// columns the stores need, the preferences a JSON object) and changes nothing when any check
// fails; otherwise it keeps the current state as one more archive, then replaces the user
// database and the preferences file, each through a temporary file and a rename.
//
// Daily backups: MakeDailyBackup(folder, today) writes "genuvo-<yyyy-MM-dd>.genuvo" unless the
// day has one, and keeps the seven made last (by running number, so a clock set back neither
// stops the backups nor removes the newest one).
#include <QDate>
#include <QString>
#include <QStringList>

namespace gv {

class ProgressArchive {
public:
    struct Result {
        bool ok = false;
        QString message; // German, for the learner; empty when ok
    };

    static constexpr int formatVersion = 1;
    static constexpr int dailyBackupsKept = 7;
    static inline const QString suffix = QStringLiteral(".genuvo");

    ProgressArchive(QString statsFile, QString preferencesFile);

    Result Export(const QString& target) const;
    Result Check(const QString& source) const;
    // keepCurrentAs: where the state before the import is kept (empty: not kept).
    Result Import(const QString& source, const QString& keepCurrentAs) const;

    // The archive made for `today` in `folder` (created when missing), or an empty text when
    // there is nothing to keep yet or the day has its backup already.
    QString MakeDailyBackup(const QString& folder, const QDate& today) const;
    // The daily backups in `folder`, the one made last first.
    static QStringList DailyBackups(const QString& folder);

private:
    QString statsFile_;
    QString preferencesFile_;
};

} // namespace gv
