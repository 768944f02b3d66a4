/*
 * Packs the user database and the preferences text into one SQLite file, verifies such a file, and
 * unpacks it again. Export and Check both run Checksum over the same tables and entries, so a
 * change to what is hashed makes existing archives fail the check. Import calls Check, then Export
 * to keep the current state, and only then builds temporary files and renames them into place. The
 * sequence entry written by Export orders DailyBackups, which in turn supplies the next number and
 * decides what MakeDailyBackup removes.
 */
#include "progress/progressarchive.h"

#include "platform/log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace gv {

namespace {

// UserTables leaves this table out of the digest, and Import drops it from the restored database.
const QString kMetaTable = QStringLiteral("genuvo_archive");

// The tables and columns the stores read; an archive without them cannot be restored.
const QMap<QString, QStringList>& RequiredColumns()
{
    static const QMap<QString, QStringList> columns = [] {
        QMap<QString, QStringList> c;
        c.insert(QStringLiteral("stats_words"),
                 {QStringLiteral("word_id"), QStringLiteral("right"), QStringLiteral("wrong"), QStringLiteral("score")});
        c.insert(QStringLiteral("stats_lessons"), {QStringLiteral("lesson_id"), QStringLiteral("bronze"),
                                                  QStringLiteral("silver"), QStringLiteral("gold")});
        c.insert(QStringLiteral("stats_experience"), {QStringLiteral("xp")});
        QStringList lesson{QStringLiteral("name")};
        // The slots run from 'a' to 't', which makes twenty columns, word_a to word_t.
        for (char slot = 'a'; slot <= 't'; ++slot)
            lesson << QStringLiteral("word_") + QLatin1Char(slot);
        c.insert(QStringLiteral("user_lesson"), lesson);
        return c;
    }();
    return columns;
}

QString Msg(const char* german) { return QString::fromUtf8(german); }

// Splits a failure into two texts: the message goes back to the learner, while the technical
// reason goes only to the log.
ProgressArchive::Result Fail(const QString& message, const QString& logLine)
{
    Log::Debug(QStringLiteral("progress archive: ") + logLine);
    return {false, message};
}

// Table names cannot be bound as parameters, so they are put into the SQL as quoted identifiers.
// Inner quotes are doubled: a"b becomes "a""b".
QString Quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Owns one SQLite connection for the length of a scope. It cannot be copied, since two owners
// would close the same handle twice.
class Db {
public:
    Db(const QString& path, bool readOnly)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, so the reason is read
            // from it before closing. Setting db_ to null afterwards is what makes ok() false and
            // error() return the saved text.
            error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* get() const { return db_; }
    bool ok() const { return db_ != nullptr; }
    QString error() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : error_; }

    bool Exec(const QString& sql)
    {
        return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Runs sql and hands each row to `row`; false when the statement fails.
    template <typename F>
    bool Each(const QString& sql, F&& row, const QStringList& binds = {})
    {
        sqlite3_stmt* st = nullptr;
        // When preparing fails, st stays null and there is nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return false;
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray b = binds[i].toUtf8();
            // Parameters are numbered from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite take its
            // own copy, which is needed because b is gone at the end of this pass while the
            // statement has yet to run.
            sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            row(st);
        // A statement left open would keep the destructor's sqlite3_close from closing the
        // connection.
        sqlite3_finalize(st);
        // SQLITE_DONE means the rows ran out normally. With another code, some rows may already
        // have reached the callback, so callers must not use what they collected without looking
        // at the result.
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

QString Text(sqlite3_stmt* st, int column)
{
    // The text is fetched before its length, because this call may convert the value and
    // sqlite3_column_bytes then counts the UTF-8 bytes. A NULL column gives a null string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, column)) : QString();
}

// Overwrites the whole main database of `to` with that of `from`, including an archive table if
// there is one.
bool Copy(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return false;
    // A page count of -1 copies everything in a single step, so a busy or locked source ends the
    // copy with an error instead of a retry.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    // An error met while copying is also recorded on the destination connection, so both codes are
    // looked at.
    return rc == SQLITE_DONE && sqlite3_errcode(to) == SQLITE_OK;
}

QStringList UserTables(Db& db)
{
    QStringList tables;
    // The backslash makes the underscore literal; in LIKE it would otherwise match one arbitrary
    // character. Sorting by name gives Checksum the same table order on each run.
    db.Each(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                           "AND name <> ?1 ORDER BY name"),
            [&](sqlite3_stmt* st) { tables << Text(st, 0); }, {kMetaTable});
    return tables;
}

// A digest of every user table (schema and rows in rowid order), the archive's entries but the
// checksum, and the preferences text.
std::optional<QByteArray> Checksum(Db& db, const QMap<QString, QString>& meta)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The length in front keeps neighbouring values apart: "ab","c" is hashed as 2:ab1:c, but
    // "a","bc" as 1:a2:bc.
    auto add = [&](const QByteArray& bytes) {
        hash.addData(QByteArray::number(bytes.size()));
        hash.addData(QByteArrayView(":"));
        hash.addData(bytes);
    };
    bool ok = true;
    for (const QString& table : UserTables(db)) {
        add("T" + table.toUtf8());
        // Once one query has failed, ok stays false and the later queries are skipped; the partial
        // digest is then thrown away below.
        ok = ok && db.Each(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"),
                           [&](sqlite3_stmt* st) { add(Text(st, 0).toUtf8()); }, {table});
        ok = ok && db.Each(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Quoted(table)), [&](sqlite3_stmt* st) {
                 const int n = sqlite3_column_count(st);
                 for (int c = 0; c < n; ++c) {
                     // The leading letter records the storage type, so the integer 1 ("i1") and
                     // the text "1" ("t1") give different digests.
                     switch (sqlite3_column_type(st, c)) {
                     case SQLITE_INTEGER: add("i" + QByteArray::number(sqlite3_column_int64(st, c))); break;
                     // Seventeen significant digits are enough to tell two different doubles
                     // apart.
                     case SQLITE_FLOAT: add("f" + QByteArray::number(sqlite3_column_double(st, c), 'g', 17)); break;
                     case SQLITE_TEXT: add("t" + Text(st, c).toUtf8()); break;
                     case SQLITE_BLOB:
                         add("b" + QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                              sqlite3_column_bytes(st, c)));
                         break;
                     default: add("n"); break;
                     }
                 }
                 add("R");
             });
    }
    // QMap walks its keys in sorted order, so it does not matter in which order the entries were
    // inserted or read.
    for (auto it = meta.cbegin(); it != meta.cend(); ++it) {
        // The checksum cannot cover itself. Export calls this before the entry exists and Check
        // after reading it, and both must get the same digest.
        if (it.key() == QLatin1String("checksum"))
            continue;
        add("M" + it.key().toUtf8());
        add(it.value().toUtf8());
    }
    if (!ok)
        return std::nullopt;
    return hash.result().toHex();
}

// Sets *ok to false when the query fails, which includes a file that has no archive table.
QMap<QString, QString> ReadMeta(Db& db, bool* ok)
{
    QMap<QString, QString> meta;
    *ok = db.Each(QStringLiteral("SELECT key, value FROM %1").arg(Quoted(kMetaTable)),
                  [&](sqlite3_stmt* st) { meta.insert(Text(st, 0), Text(st, 1)); });
    return meta;
}

// Empty text passes because Export stores exactly that when there was no preferences file.
bool IsJsonObjectOrEmpty(const QString& text)
{
    if (text.isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && doc.isObject();
}

// A missing file is a normal case and gives empty text with *ok true; only a file that exists but
// cannot be opened sets *ok to false.
QString ReadPreferences(const QString& path, bool* ok)
{
    *ok = true;
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Replaces `target` by `source` in one step (same folder, same file system).
bool RenameOver(const QString& source, const QString& target)
{
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

// Gives -1 for an archive that cannot be read or has no such entry. That sorts it behind numbered
// archives, and Export's + 1 turns it into 0.
int Sequence(const QString& archive)
{
    Db db(archive, true);
    if (!db.ok())
        return -1;
    bool ok = false;
    const QMap<QString, QString> meta = ReadMeta(db, &ok);
    return ok ? meta.value(QStringLiteral("sequence"), QStringLiteral("-1")).toInt() : -1;
}

} // namespace

ProgressArchive::ProgressArchive(QString statsFile, QString preferencesFile)
    : statsFile_(std::move(statsFile)), preferencesFile_(std::move(preferencesFile))
{
}

ProgressArchive::Result ProgressArchive::Export(const QString& target) const
{
    const QString cannotWrite = Msg("Die Sicherung konnte nicht geschrieben werden.");
    if (!QFileInfo::exists(statsFile_))
        return Fail(Msg("Es gibt noch keinen Fortschritt zum Sichern."), QStringLiteral("no user database at ") + statsFile_);
    bool prefsOk = false;
    const QString preferences = ReadPreferences(preferencesFile_, &prefsOk);
    if (!prefsOk)
        return Fail(cannotWrite, QStringLiteral("cannot read ") + preferencesFile_);

    // The running number of the folder's archives, so the newest is known without the clock.
    int sequence = 0;
    // Takes one more than the highest number found: 4, 7 and an unreadable file (-1) lead to 8,
    // and an empty folder to 0.
    for (const QString& other : DailyBackups(QFileInfo(target).absolutePath()))
        sequence = std::max(sequence, Sequence(other) + 1);

    // Written next to the target so that the final rename stays within one file system.
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    {
        // Both connections live only in this block, so they are closed before the finished file is
        // renamed.
        Db from(statsFile_, true);
        Db to(temp, false);
        if (!from.ok() || !to.ok() || !Copy(from.get(), to.get())) {
            const QString why = !from.ok() ? from.error() : to.error();
            QFile::remove(temp);
            return Fail(cannotWrite, QStringLiteral("backup of the user database failed: ") + why);
        }
        QMap<QString, QString> meta;
        meta.insert(QStringLiteral("format"), QString::number(formatVersion));
        meta.insert(QStringLiteral("app"), QStringLiteral(GENUVO_VERSION_TEXT));
        meta.insert(QStringLiteral("created"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        meta.insert(QStringLiteral("sequence"), QString::number(sequence));
        meta.insert(QStringLiteral("preferences"), preferences);
        bool ok = to.Exec(QStringLiteral("CREATE TABLE %1 (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")
                              .arg(Quoted(kMetaTable)));
        // The digest is taken from the copy, not from the live database, which may change in the
        // meantime. The new archive table already exists here but is not part of it.
        const auto sum = Checksum(to, meta);
        ok = ok && sum.has_value();
        if (ok)
            meta.insert(QStringLiteral("checksum"), QString::fromLatin1(*sum));
        // One transaction makes the entries appear together or not at all.
        ok = ok && to.Exec(QStringLiteral("BEGIN"));
        for (auto it = meta.cbegin(); ok && it != meta.cend(); ++it) {
            ok = to.Each(QStringLiteral("INSERT INTO %1 (key, value) VALUES (?1, ?2)").arg(Quoted(kMetaTable)),
                         [](sqlite3_stmt*) {}, {it.key(), it.value()});
        }
        ok = ok && to.Exec(QStringLiteral("COMMIT"));
        if (!ok) {
            const QString why = to.error();
            QFile::remove(temp);
            return Fail(cannotWrite, QStringLiteral("writing the archive failed: ") + why);
        }
    }
    // Until this point an older file at the target is untouched, so a failed export does not cost
    // the learner the previous one.
    if (!RenameOver(temp, target)) {
        QFile::remove(temp);
        return Fail(cannotWrite, QStringLiteral("cannot move the archive to ") + target);
    }
    return {true, {}};
}

// Opens the file for reading only, and moves from the plain header test to tests that rely on the
// earlier ones, stopping at the first that fails.
ProgressArchive::Result ProgressArchive::Check(const QString& source) const
{
    const QString damaged = Msg("Diese Datei ist keine gültige Genuvo-Sicherung oder sie ist beschädigt.");
    QFile probe(source);
    if (!probe.open(QIODevice::ReadOnly))
        return Fail(Msg("Die Datei konnte nicht geöffnet werden."), QStringLiteral("cannot open ") + source);
    // The header is 15 characters and a zero byte. The explicit 16 keeps that zero in the
    // comparison, and a shorter file fails because fewer bytes are read.
    if (probe.read(16) != QByteArray("SQLite format 3\0", 16))
        return Fail(damaged, QStringLiteral("not an SQLite file: ") + source);
    probe.close();

    Db db(source, true);
    if (!db.ok())
        return Fail(damaged, QStringLiteral("cannot open the archive: ") + db.error());
    QStringList integrity;
    // A sound database answers with the single row "ok"; otherwise the rows describe the problems
    // and go to the log.
    if (!db.Each(QStringLiteral("PRAGMA integrity_check"), [&](sqlite3_stmt* st) { integrity << Text(st, 0); }) ||
        integrity != QStringList{QStringLiteral("ok")})
        return Fail(damaged, QStringLiteral("integrity check failed: ") + integrity.join(QLatin1Char(' ')));
    bool metaOk = false;
    const QMap<QString, QString> meta = ReadMeta(db, &metaOk);
    // Only these two entries are required. A missing preferences entry reads as empty text and
    // passes further down.
    if (!metaOk || !meta.contains(QStringLiteral("format")) || !meta.contains(QStringLiteral("checksum")))
        return Fail(damaged, QStringLiteral("no archive table"));
    bool isNumber = false;
    const int format = meta.value(QStringLiteral("format")).toInt(&isNumber);
    if (!isNumber || format < 1)
        return Fail(damaged, QStringLiteral("bad format entry"));
    // Tested before the checksum, so that an archive with a higher format number gets the advice
    // to update even if its digest would not match here.
    if (format > formatVersion)
        return Fail(Msg("Diese Sicherung stammt aus einer neueren Genuvo-Version. Bitte aktualisiere Genuvo."),
                    QStringLiteral("archive format %1 is newer than %2").arg(format).arg(formatVersion));
    const auto sum = Checksum(db, meta);
    if (!sum || QString::fromLatin1(*sum) != meta.value(QStringLiteral("checksum")))
        return Fail(damaged, QStringLiteral("checksum mismatch"));
    const auto& required = RequiredColumns();
    for (auto it = required.cbegin(); it != required.cend(); ++it) {
        QStringList columns;
        db.Each(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), [&](sqlite3_stmt* st) { columns << Text(st, 0); },
                {it.key()});
        for (const QString& column : it.value()) {
            if (!columns.contains(column))
                return Fail(damaged, QStringLiteral("table %1 lacks column %2").arg(it.key(), column));
        }
    }
    if (!IsJsonObjectOrEmpty(meta.value(QStringLiteral("preferences"))))
        return Fail(damaged, QStringLiteral("preferences are not a JSON object"));
    return {true, {}};
}

ProgressArchive::Result ProgressArchive::Import(const QString& source, const QString& keepCurrentAs) const
{
    const Result check = Check(source);
    if (!check.ok)
        return check;
    const QString cannotRestore = Msg("Die Sicherung konnte nicht eingespielt werden. Dein Fortschritt ist unverändert.");

    // On a fresh installation there is no database yet and nothing to keep. Otherwise a failed
    // export ends the import while the current files are still in place.
    if (!keepCurrentAs.isEmpty() && QFileInfo::exists(statsFile_)) {
        QDir().mkpath(QFileInfo(keepCurrentAs).absolutePath());
        if (!Export(keepCurrentAs).ok)
            return Fail(cannotRestore, QStringLiteral("cannot keep the current state as ") + keepCurrentAs);
    }

    // Both new files are made completely before either replaces anything.
    QDir().mkpath(QFileInfo(statsFile_).absolutePath());
    const QString statsTemp = statsFile_ + QStringLiteral(".import");
    QFile::remove(statsTemp);
    QString preferences;
    {
        Db from(source, true);
        Db to(statsTemp, false);
        bool metaOk = false;
        preferences = ReadMeta(from, &metaOk).value(QStringLiteral("preferences"));
        // The conditions run left to right, so nothing is copied unless both files opened and the
        // entries could be read. The archive table has to go: left in the live database, it would
        // make the CREATE TABLE of the next Export fail.
        const bool ok = from.ok() && to.ok() && metaOk && Copy(from.get(), to.get()) &&
                        to.Exec(QStringLiteral("DROP TABLE %1").arg(Quoted(kMetaTable)));
        if (!ok) {
            const QString why = to.error();
            QFile::remove(statsTemp);
            return Fail(cannotRestore, QStringLiteral("copying the archive failed: ") + why);
        }
    }
    const QString prefsTemp = preferencesFile_ + QStringLiteral(".import");
    // An archive without preferences leaves the learner's present preferences file as it is.
    if (!preferences.isEmpty()) {
        QFile out(prefsTemp);
        // Flushing here brings out write errors that buffering would hide until after the decision
        // to rename.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(preferences.toUtf8()) < 0 ||
            !out.flush()) {
            QFile::remove(statsTemp);
            QFile::remove(prefsTemp);
            return Fail(cannotRestore, QStringLiteral("cannot write ") + prefsTemp);
        }
    }
    if (!RenameOver(statsTemp, statsFile_)) {
        QFile::remove(statsTemp);
        QFile::remove(prefsTemp);
        return Fail(cannotRestore, QStringLiteral("cannot replace ") + statsFile_);
    }
    if (!preferences.isEmpty() && !RenameOver(prefsTemp, preferencesFile_)) {
        QFile::remove(prefsTemp);
        return Fail(cannotRestore, QStringLiteral("cannot replace ") + preferencesFile_);
    }
    return {true, {}};
}

QStringList ProgressArchive::DailyBackups(const QString& folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("genuvo-*") + suffix}, QDir::Files);
    // The number is stored beside the path so that each archive is opened once and not again on
    // every comparison.
    QList<QPair<int, QString>> bySequence;
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        bySequence.append({Sequence(path), path});
    }
    // Equal numbers fall back to the path in descending order, which puts genuvo-2024-05-02 ahead
    // of genuvo-2024-05-01.
    std::sort(bySequence.begin(), bySequence.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    QStringList paths;
    for (const auto& entry : bySequence)
        paths << entry.second;
    return paths;
}

QString ProgressArchive::MakeDailyBackup(const QString& folder, const QDate& today) const
{
    if (!QFileInfo::exists(statsFile_) || !today.isValid())
        return {};
    const QString target = QDir(folder).filePath(QStringLiteral("genuvo-") + today.toString(Qt::ISODate) + suffix);
    // The day's first backup stands, so repeated calls on one day do no further work.
    if (QFileInfo::exists(target))
        return {};
    // A folder that cannot be made or an export that fails also gives an empty text, and no older
    // backup is removed.
    if (!QDir().mkpath(folder) || !Export(target).ok)
        return {};
    const QStringList all = DailyBackups(folder);
    // The list starts with the highest number, so the file just written comes first and removal
    // begins at index 7: eight backups lose one.
    for (qsizetype i = dailyBackupsKept; i < all.size(); ++i)
        QFile::remove(all[i]);
    return target;
}

} // namespace gv
