/*
 * Builds the SQLite content file in two phases. First the TSV files are loaded into memory, their
 * headers are compared with the schema definitions, and the version setting is applied or
 * verified. Then a temporary file is filled in one transaction, given its search index, compacted
 * and renamed to the output path. Steps return false with the error text set, and the chain stops
 * at the first failure. Db holds the connection and the current insert statement, and must be
 * destroyed before the file is moved or deleted.
 */
#include "dbbuild.h"

#include "schema.h"
#include "tsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace genuvo::content {

namespace {

// Owns a connection and at most one prepared statement. An early return during an insert can leave
// the statement open; the destructor then cleans it up.
class Db {
public:
    ~Db()
    {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        if (stmt_)
            sqlite3_finalize(stmt_);
        if (db_)
            sqlite3_close(db_);
    }
    bool open(const QString &path, QString &error)
    {
        // After a failed open the handle is kept, because the error message is read from it; the
        // destructor closes it.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db_)));
            return false;
        }
        return true;
    }
    bool exec(const QString &sql, QString &error)
    {
        // SQLite allocates this message, so it has to be released with sqlite3_free. It may stay
        // null on failure, hence the "?" below.
        char *msg = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
            error = QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(msg ? msg : "?"));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }
    bool prepare(const QString &sql, QString &error)
    {
        if (stmt_)
            sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK) {
            error = QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db_)));
            return false;
        }
        return true;
    }
    sqlite3_stmt *stmt() const { return stmt_; }
    // Describes the most recent failed call on the connection, so read it before making another
    // one.
    QString lastError() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
    void finalize()
    {
        if (stmt_)
            sqlite3_finalize(stmt_);
        // Nulled so that neither the destructor nor the next prepare() finalizes the same
        // statement again.
        stmt_ = nullptr;
    }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
};

// Accepts only the plain decimal form of a 32-bit integer. An empty string returns false and
// leaves value unchanged.
bool parseInt(const QString &s, qint64 &value)
{
    if (s.isEmpty())
        return false;
    bool ok = false;
    value = s.toLongLong(&ok);
    // Parsing as 64-bit first lets 2147483648 be rejected instead of wrapping. The round trip
    // through QString::number refuses other spellings of a number, such as "007" or "+5".
    return ok && value >= INT32_MIN && value <= INT32_MAX && s == QString::number(value);
}

bool loadTable(const TableDef &def, const QString &dir, Table &table, QString &error)
{
    const QString path = QDir(dir).filePath(QString::fromLatin1(def.name) + QStringLiteral(".tsv"));
    // These two tables may lack a file; they then count as having no rows, but are still created
    // in the database. Comparing addresses works because each definition is a single static
    // object.
    if ((&def == &ipaGeneratedTable() || &def == &genderPairsTable()) && !QFileInfo::exists(path)) {
        table.header = def.tsvColumns();
        return true;
    }
    if (!readTsv(path, table, error))
        return false;
    // Names and order must both match, since insertTable assigns cells to columns purely by
    // position.
    if (table.header != def.tsvColumns()) {
        error = QStringLiteral("%1: header is \"%2\", expected \"%3\"")
                    .arg(path, table.header.join(QLatin1Char(' ')), def.tsvColumns().join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

// Creates the table, inserts its rows through one reused statement and then adds the indexes. It
// expects an open transaction and leaves the rollback question to the caller, which discards the
// file on failure.
bool insertTable(Db &db, const TableDef &def, const Table &table, QString &error)
{
    if (!db.exec(def.createSql(), error))
        return false;
    // One placeholder per database column, including pos: settings gets "INSERT INTO settings
    // VALUES (?,?,?)" although its TSV has two columns.
    QStringList marks;
    for (size_t i = 0; i < def.columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!db.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                        .arg(QString::fromLatin1(def.name), marks.join(QLatin1Char(','))),
                    error))
        return false;
    // Shifts TSV cells past the generated pos column. In settings, cell 0 belongs to columns[1]
    // ("setting") and is bound as parameter 2, because SQLite counts parameters from 1.
    const int offset = def.hasPosColumn ? 1 : 0;
    int pos = 0;
    for (const QStringList &row : table.rows) {
        // Counts data rows from 1 in file order. It is stored as pos where the table has that
        // column, and names the row in error messages.
        ++pos;
        sqlite3_stmt *st = db.stmt();
        // A stepped statement must be reset before it can be bound again. Reset keeps the old
        // bindings, so they are cleared separately to stop a value from the previous row carrying
        // over.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (def.hasPosColumn)
            sqlite3_bind_int(st, 1, pos);
        for (int i = 0; i < row.size(); ++i) {
            const ColumnDef &col = def.columns[size_t(i + offset)];
            if (col.type == ColumnType::Integer) {
                qint64 v = 0;
                if (!parseInt(row[i], v)) {
                    error = QStringLiteral("%1.tsv row %2: column %3 is \"%4\", not an integer")
                                .arg(QString::fromLatin1(def.name))
                                .arg(pos)
                                .arg(QString::fromLatin1(col.name), row[i]);
                    return false;
                }
                // The cast loses nothing, because parseInt has already limited v to the 32-bit
                // range.
                sqlite3_bind_int(st, i + offset + 1, int(v));
            } else {
                const QByteArray utf8 = row[i].toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy; utf8 is destroyed at the end of
                // this block, before the step runs.
                sqlite3_bind_text(st, i + offset + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
        }
        // Constraint violations such as a repeated primary key surface here, with the row number
        // in the message.
        if (sqlite3_step(st) != SQLITE_DONE) {
            error = QStringLiteral("%1.tsv row %2: %3").arg(QString::fromLatin1(def.name)).arg(pos).arg(db.lastError());
            return false;
        }
    }
    db.finalize();
    // Created after the rows, so each index is built in one go. A duplicate under a UNIQUE index
    // makes this step fail, and the build with it.
    for (const QString &sql : def.indexSql)
        if (!db.exec(sql, error))
            return false;
    return true;
}

// Returns the index of the first matching row, or -1. value(0) yields an empty string for a row
// without cells instead of reading out of range.
int findVersionRow(const Table &settings)
{
    for (size_t i = 0; i < settings.rows.size(); ++i)
        if (settings.rows[i].value(0) == QLatin1String("version"))
            return int(i);
    return -1;
}

} // namespace

std::optional<int> readVersionSetting(const QString &settingsTsvPath, QString &error)
{
    Table t;
    if (!readTsv(settingsTsvPath, t, error))
        return std::nullopt;
    const int row = findVersionRow(t);
    qint64 v = 0;
    // The order matters: the row is indexed only after row < 0 has been ruled out.
    if (row < 0 || t.header.size() != 2 || !parseInt(t.rows[size_t(row)][1], v)) {
        error = QStringLiteral("%1: no integer \"version\" setting").arg(settingsTsvPath);
        return std::nullopt;
    }
    return int(v);
}

// The dictionary search looks for lemmas that begin with or contain what the learner typed.
// Without help that reads every row of the dictionary twice; a trigram index of the lemmas (rowid
// = dictionary id, no copy of the text) finds the candidates of a phrase of three or more letters
// in id order, and the app still checks each with its own LIKE. A SQLite without FTS5 builds the
// database without it; the app then reads the rows as before.
static bool addLemmaSearchIndex(Db &db, QString &error)
{
    // A separate string keeps the tolerated failure below out of the caller's error.
    QString ftsError;
    if (!db.exec(QStringLiteral("CREATE VIRTUAL TABLE lemma_search USING fts5(lemma, tokenize='trigram', "
                                "content='', columnsize=0)"),
                 ftsError)) {
        // Only a missing module is accepted; other failures to create the table fail the build.
        if (ftsError.contains(QStringLiteral("no such module")))
            return true;
        error = ftsError;
        return false;
    }
    // Needs the dictionary rows in place, so it runs after the table inserts. The second statement
    // is an FTS5 command, written as an insert into the column named after the table, that merges
    // the index into one segment.
    return db.exec(QStringLiteral("INSERT INTO lemma_search(rowid, lemma) SELECT id, lemma FROM dictionary"), error)
           && db.exec(QStringLiteral("INSERT INTO lemma_search(lemma_search) VALUES ('optimize')"), error);
}

bool buildContentDatabase(const BuildOptions &options, QString &error)
{
    std::vector<std::pair<const TableDef *, Table>> tables;
    // Everything is read before the disk is touched, so a bad TSV file leaves the existing output
    // as it was.
    for (const TableDef *def : allTables()) {
        Table t;
        if (!loadTable(*def, options.tablesDir, t, error))
            return false;
        tables.emplace_back(def, std::move(t));
    }

    // Index 5 follows the order of allTables(), so inserting a table before settings there means
    // changing it here. The assertion checks this in debug builds.
    Table &settings = tables[5].second;
    Q_ASSERT(tables[5].first == &settingsTable());
    int versionRow = findVersionRow(settings);
    if (options.setVersion) {
        if (versionRow < 0) {
            settings.rows.push_back({QStringLiteral("version"), QString()});
            versionRow = int(settings.rows.size()) - 1;
        }
        // Stored as text like the other TSV cells, so it goes through the same integer parsing on
        // insert.
        settings.rows[size_t(versionRow)][1] = QString::number(*options.setVersion);
    }
    // Runs after setVersion has been applied: when both are given, the expected number is compared
    // with the new one and not with the file's.
    if (options.expectVersion) {
        qint64 v = 0;
        if (versionRow < 0 || !parseInt(settings.rows[size_t(versionRow)][1], v) || v != *options.expectVersion) {
            error = QStringLiteral("settings.tsv: the \"version\" setting is not %1").arg(*options.expectVersion);
            return false;
        }
    }

    // Staying in the output directory keeps the final rename within one file system. A leftover
    // temporary file is removed because SQLite would open it and CREATE TABLE would fail on the
    // existing tables.
    const QString tmpPath = options.outputPath + QStringLiteral(".tmp");
    QFile::remove(tmpPath);
    QDir().mkpath(QFileInfo(options.outputPath).absolutePath());
    bool ok = false;
    {
        Db db;
        ok = db.open(tmpPath, error) && db.exec(QStringLiteral("PRAGMA journal_mode=OFF"), error)
             && db.exec(QStringLiteral("PRAGMA synchronous=OFF"), error)
             && db.exec(QStringLiteral("BEGIN"), error);
        for (auto &[def, table] : tables) {
            if (!ok)
                break;
            ok = insertTable(db, *def, table, error);
        }
        ok = ok && addLemmaSearchIndex(db, error);
        // Has to precede VACUUM, which SQLite refuses to run inside a transaction.
        ok = ok && db.exec(QStringLiteral("COMMIT"), error);
        // Building the search index leaves free pages behind; the shipped file is copied on every
        // first start, so it goes out without them.
        ok = ok && db.exec(QStringLiteral("VACUUM"), error);
    }
    // The block above has ended, so the connection is closed; some platforms do not allow an open
    // file to be deleted or renamed.
    if (!ok) {
        QFile::remove(tmpPath);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old output has to go first.
    QFile::remove(options.outputPath);
    if (!QFile::rename(tmpPath, options.outputPath)) {
        error = QStringLiteral("cannot move %1 into place").arg(tmpPath);
        QFile::remove(tmpPath);
        return false;
    }
    return true;
}

} // namespace genuvo::content
