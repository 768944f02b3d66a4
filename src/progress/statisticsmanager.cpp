/*
 * Keeps the learner's word, lesson and experience statistics in a SQLite file and answers queries
 * about them. InitAllTables has to run first: it sets the connection string that the other
 * operations open their short-lived connections with, and creates the tables. Writes made through
 * Write, and the transaction of StatsWordUpdate, also maintain a kept count of learnt words (score
 * above 0), which is valid only while the file's change counter equals the one stored with it.
 * When that can't be shown, the count is marked unknown and taken again on the next request.
 * Database errors are caught here, and a caller sees a default value, an empty or partial result,
 * or false.
 */
#include "statisticsmanager.h"

#include "content/databasemanager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sqlite.h"
#include "progress/statisticsexperiencehelper.h"

#include <QFile>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace gv {
namespace {

const QString kFailed = QStringLiteral("Database Command Failed ");

// Every connection of the store: a small file read a few pages at a time (no memory map), and a
// rollback journal kept between its many small write transactions (one per answer), whose commit
// is synced to the end.
const sql::ConnectionSettings kStoreConnection{.memoryMap = false, .persistentJournal = true};

// Only id is unique. Nothing in the schema stops two rows with the same word_id, so the code has
// to look a word up before inserting it, and single-word look-ups keep the last row they read.
const QString kCreateWords = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS stats_words (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, "
    "word_id INTEGER NOT NULL, right INTEGER NOT NULL, wrong INTEGER NOT NULL, score INTEGER NOT NULL);");
const QString kCreateLessons = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS stats_lessons (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, "
    "lesson_id INTEGER NOT NULL, bronze INTEGER NOT NULL, silver INTEGER NOT NULL, gold INTEGER NOT NULL);");
const QString kCreateExperience = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS stats_experience (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, "
    "xp INTEGER DEFAULT 0 NOT NULL);");
// Every answer looks its word up by word_id and every lesson card its lesson by lesson_id; the
// learnt-words count reads score. Without these a lookup reads the whole table (70,000 rows after
// a few months of play). Creating them on an existing file adds them and changes nothing else.
const QString kIndexWords = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS stats_words_word_id ON stats_words (word_id);"
    "CREATE INDEX IF NOT EXISTS stats_words_score ON stats_words (score);");
const QString kIndexLessons = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS stats_lessons_lesson_id ON stats_lessons (lesson_id);");
// Row 0 is the one that StatsLessonAddXP and StatsLessonSetXP update; without it those updates
// would match nothing. OR IGNORE leaves an existing row and its xp alone at each later start, and
// a new row takes the default xp of 0.
const QString kInsertExperienceRow = QStringLiteral("INSERT OR IGNORE INTO stats_experience (id) VALUES (0)");

const QString kWordsContext = QStringLiteral("(Setting up stats Database) ");
const QString kLessonsContext = QStringLiteral("(Setting up stats_lessons Database) ");
const QString kExperienceContext = QStringLiteral("(Setting up stats_experience Database) ");
const QString kExperienceRowContext = QStringLiteral("(Setting up stats_experience defaults) ");

// Takes 64 bits so that the widened sums made before a clamp print without narrowing.
QString Num(int64_t v) { return QString::number(v); }

// (1,2,3) with each id between two quote characters.
QString IdList(const QList<int32_t>& ids, QChar quote)
{
    // With ids 3 and 7 and a single quote the result is ('3','7'). The INTEGER affinity of word_id
    // makes SQLite compare these as numbers. An empty list would give (), so callers return before
    // they get here.
    QString list = QStringLiteral("(");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            list += QLatin1Char(',');
        list += quote + Num(ids[i]) + quote;
    }
    return list + QLatin1Char(')');
}

} // namespace

StatisticsManager::StatisticsManager(QObject* parent) : GameObject(parent) {}
StatisticsManager::~StatisticsManager() = default;

QString StatisticsManager::DatabasePath() const
{
    return Files::Join(Files::Join(Files::DataPath(), QStringLiteral("data")), dbFileName);
}

// Opens a connection for this one command and closes it on return, so each call commits by itself.
// `changes` is written only on success. This method doesn't touch the kept learnt-words count: a
// caller that bypasses Write has to renew or clear learnt_ itself.
bool StatisticsManager::RunWrite(const QString& sqlText, const QString& context, int* changes)
{
    try {
        sql::Connection c(connectionString, kStoreConnection);
        const int n = c.Execute(sqlText);
        if (changes != nullptr)
            *changes = n;
        return true;
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + context + e.Message());
        return false;
    }
}

// Creates everything in one transaction, so a failure leaves none of it behind. A failure isn't
// logged here because InitAllTables then repeats the steps singly, and those log their own errors.
bool StatisticsManager::CreateSchemaAtOnce(int* created)
{
    try {
        sql::Connection c(connectionString, kStoreConnection);
        // IMMEDIATE takes the write lock at the start, so a busy database fails here and not
        // halfway through the statements.
        c.Execute(QStringLiteral("BEGIN IMMEDIATE"));
        *created = c.Execute(kCreateWords);
        // Several statements run as one text, so each piece must end in its own semicolon. The
        // experience row's statement has none, which is why one is added after it.
        c.Execute(kIndexWords + AnswerLog::CreateStatements() + kCreateLessons + kIndexLessons + kCreateExperience +
                  kInsertExperienceRow + QStringLiteral(";"));
        c.Execute(QStringLiteral("COMMIT"));
        return true;
    } catch (const sql::Error&) {
        return false; // the connection's end rolls the transaction back
    }
}

// --- The kept learnt-words count ---------------------------------------------------------------

namespace {
// The change counter from the first 28 bytes of a database file; nullopt for a file that is no
// database or is in WAL mode (bytes 18 and 19 are 2), where the counter is not kept.
std::optional<uint32_t> CounterFromHeader(const unsigned char* h, qsizetype size)
{
    // The array holds 16 bytes, the closing zero included. That zero is part of the file
    // signature, so sizeof is the right length to compare.
    static const char kMagic[] = "SQLite format 3";
    // The size test comes first: a new, empty file yields fewer than 28 bytes, and the later tests
    // would read past them.
    if (size < 28 || std::memcmp(h, kMagic, sizeof kMagic) != 0 || h[18] == 2 || h[19] == 2)
        return std::nullopt;
    // The counter is stored with its highest byte first: bytes 0, 0, 1, 2 give 258. Widening each
    // byte to uint32_t before the shift keeps the top one out of a signed int's sign bit.
    return (uint32_t(h[24]) << 24) | (uint32_t(h[25]) << 16) | (uint32_t(h[26]) << 8) | uint32_t(h[27]);
}
} // namespace

// Reads the counter by opening the file separately. CountLearnt and AfterWrite call it after their
// operation's connection has closed; inside an open transaction use ChangeCounterThrough. Each
// failure gives nullopt, which callers take as "can't tell", so the count isn't trusted.
std::optional<uint32_t> StatisticsManager::FileChangeCounter() const
{
    const QString path = sql::PathFromConnectionString(connectionString);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray h = file.read(28);
    return CounterFromHeader(reinterpret_cast<const unsigned char*>(h.constData()), h.size());
}

// Reads the counter while the connection stays open. On POSIX systems, closing a second descriptor
// of the same file drops the locks this process holds on it, so StatsWordUpdate must not use
// FileChangeCounter within its transaction.
std::optional<uint32_t> StatisticsManager::ChangeCounterThrough(sql::Connection& c)
{
    // The header read through the file the connection has open (no second open of the file).
    sqlite3_file* file = nullptr;
    // A null pMethods means that no file is open behind the handle, so there is nothing to call
    // xRead on.
    if (sqlite3_file_control(c.Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr
        || file->pMethods == nullptr)
        return std::nullopt;
    unsigned char h[28] = {};
    // A file shorter than 28 bytes makes xRead report a short read, which isn't SQLITE_OK and so
    // also ends as nullopt.
    if (file->pMethods->xRead(file, h, int(sizeof h), 0) != SQLITE_OK)
        return std::nullopt;
    return CounterFromHeader(h, qsizetype(sizeof h));
}

// SQLite changes the counter when a transaction modifies the file in rollback-journal mode. If the
// count was kept at counter 812 and the file still says 812, it holds; at 813 something has
// written since. An unreadable counter counts as stale.
bool StatisticsManager::LearntCurrent() const
{
    if (!learnt_.known)
        return false;
    const std::optional<uint32_t> counter = FileChangeCounter();
    return counter && *counter == learnt_.fileCounter;
}

// Takes the count from the table and keeps it if the counter can be read. If only the counter is
// unavailable, the count is still returned but not kept, so the next request counts again. Returns
// nullopt only when the query fails.
std::optional<int32_t> StatisticsManager::CountLearnt()
{
    ++learntCountRuns_;
    // Cleared before the query so that an early return can't leave an old count marked as known.
    learnt_.known = false;
    int32_t count = 0;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        count = sql::LastInt32(c, QStringLiteral("SELECT Count(*) FROM stats_words WHERE score > 0;"), 0);
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(StatsGetTotalWordsInTable) ") + e.Message());
        return std::nullopt;
    }
    if (const std::optional<uint32_t> counter = FileChangeCounter())
        learnt_ = LearntWords{true, count, *counter};
    return count;
}

// Carries the kept count over a write. `wasCurrent` must have been found before the write, since
// the write itself moves the counter. With 40 kept at counter 812, inserting a learnt word (delta
// 1) that moves the file to 813 leaves 41 kept at 813. An empty delta means the effect is unknown
// and, like a failed write, drops the count.
void StatisticsManager::AfterWrite(bool wasCurrent, bool ok, std::optional<int> delta)
{
    if (wasCurrent && ok && delta) {
        if (const std::optional<uint32_t> counter = FileChangeCounter()) {
            learnt_.value += *delta;
            learnt_.fileCounter = *counter;
            return;
        }
    }
    learnt_.known = false;
}

// The path for single-statement writes that should keep the learnt-words count alive. A delta of 0
// says the statement can't change that count, as with lessons and experience; an empty delta says
// nobody knows. A negative expectRows turns the row check off.
bool StatisticsManager::Write(const QString& sqlText, const QString& context, std::optional<int> delta, int expectRows)
{
    const bool wasCurrent = LearntCurrent();
    int changes = 0;
    const bool ok = RunWrite(sqlText, context, &changes);
    // A row count other than the expected one only makes the kept count unknown. The command
    // itself succeeded, so the caller still gets true.
    AfterWrite(wasCurrent, ok && (expectRows < 0 || changes == expectRows), delta);
    return ok;
}

// A coroutine that spreads the start-up work over frames. The frame waits run whether the schema
// was made at once or in steps, so the sequence is the same in both cases. Failed steps are logged
// and the rest go on.
Routine StatisticsManager::InitAllTables()
{
    const QString path = DatabasePath();
    // The start-up sequence creates the folder; make sure of it so SQLite can create the file.
    Files::CreateDir(Files::Join(Files::DataPath(), QStringLiteral("data")));
    connectionString = sql::ConnectionStringFor(path);
    Log::Debug(QStringLiteral("Statistics DB Path: ") + path);

    // Usually all at once; the steps one by one only when that fails (a damaged file, a full
    // disk), so each failure is reported with its step as before.
    int created = 0;
    const bool atOnce = CreateSchemaAtOnce(&created);
    // The short circuit matters: after a successful single transaction no second CREATE runs.
    // Otherwise this is the first of the separate steps, and the line is logged only if it
    // succeeds.
    if (atOnce || RunWrite(kCreateWords, kWordsContext, &created))
        Log::Debug(QStringLiteral("create statistics schema: + ") + Num(created));
    if (!atOnce) {
        RunWrite(kIndexWords, kWordsContext);
        RunWrite(AnswerLog::CreateStatements(), QStringLiteral("(Setting up answer_log Database) "));
    }
    co_await NextFrame{};

    Log::Debug(QStringLiteral("done initiating word statistics db"));
    if (!atOnce) {
        RunWrite(kCreateLessons, kLessonsContext);
        RunWrite(kIndexLessons, kLessonsContext);
    }
    co_await NextFrame{};

    Log::Debug(QStringLiteral("done initiating lesson statistics db"));
    if (!atOnce)
        RunWrite(kCreateExperience, kExperienceContext);
    co_await NextFrame{};

    if (!atOnce)
        RunWrite(kInsertExperienceRow, kExperienceRowContext);
    co_await NextFrame{};

    Log::Debug(QStringLiteral("done initiating Experience statistics db"));
    CountLearnt(); // kept from here on
    // Comes after the experience table and its row 0 have been set up, because the helper loads
    // its total from there.
    if (auto* xp = StatisticsExperienceHelper::Instance())
        xp->InitExperience();
    emit crownStatsReconcileRequested();
    Log::Debug(QStringLiteral("Statistics manager loading: complete"));
    // Set last, once the count and the experience total have been loaded. It is set even if steps
    // above failed, so it says that loading has ended, not that the tables exist.
    if (auto* db = DatabaseManager::Instance())
        db->statsInit = true;
}

// --- Words -----------------------------------------------------------------------------------

namespace {
// The word's row into `word` (the last one read; unchanged when there is none). False when the
// look-up failed; `found` tells whether a row was read.
bool ReadWordRow(const QString& connectionString, int32_t q_word_id, StatisticsWord& word, bool& found)
{
    found = false;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        sql::Statement s(c, QStringLiteral("SELECT word_id, right, wrong, score FROM stats_words WHERE word_id = ")
                                + Num(q_word_id) + QLatin1Char(';'));
        while (s.Step()) {
            word = StatisticsWord(s.GetInt32(0), s.GetInt32(1), s.GetInt32(2), s.GetInt32(3));
            found = true;
        }
        return true;
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(StatsWordQueryByWordId) ") + e.Message());
        return false;
    }
}
} // namespace

// A word_id of -1 in the result means there is no row or the look-up failed; the two look the same
// here. Code that has to tell them apart before writing needs ReadWordRow.
StatisticsWord StatisticsManager::StatsWordQueryByWordId(int32_t q_word_id)
{
    StatisticsWord word(-1, 0, 0, 0);
    bool found = false;
    ReadWordRow(connectionString, q_word_id, word, found);
    return word;
}

// Rows come in the order SQLite returns them, not in the order of `index`, and an id without a row
// has no entry, so match results by word_id and not by position. After an error the rows read so
// far are returned.
QList<StatisticsWord> StatisticsManager::StatsWordQueryByWordId(const QList<int32_t>& index)
{
    QList<StatisticsWord> words;
    if (index.isEmpty())
        return words;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        sql::Statement s(c, QStringLiteral("SELECT word_id, right, wrong, score FROM stats_words WHERE word_id IN ")
                                + IdList(index, QLatin1Char('"')));
        while (s.Step())
            words.append(StatisticsWord(s.GetInt32(0), s.GetInt32(1), s.GetInt32(2), s.GetInt32(3)));
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(StatsWordQueryByWordId) ") + e.Message());
    }
    return words;
}

// Records one answer: right or wrong goes up by one, and score moves up or down by one. A first
// right answer stores 1, 0, 1 and a first wrong one 0, 1, -1. If `answer` is given, its log row
// goes into the same transaction. Returns the values written, or word_id -1 if nothing was
// recorded.
StatisticsWord StatisticsManager::StatsWordUpdate(int32_t word_id, bool right, const std::optional<AnswerRecord>& answer)
{
    const QString updateContext = QStringLiteral("(updating new right and wrong stats) ");
    const QString insertContext = QStringLiteral("(Inserting stats into Database table) ");
    auto tail = [](int64_t r, int64_t w, int64_t sc) {
        return QStringLiteral(", right: ") + Num(r) + QStringLiteral(", wrong: ") + Num(w)
               + QStringLiteral(", score: ") + Num(sc);
    };
    // One connection and one write transaction for the look-up and the write: no other writer can
    // come between them, and the change counter read inside it tells whether the kept count still
    // holds.
    std::optional<sql::Connection> c;
    StatisticsWord found(-1, 0, 0, 0);
    bool exists = false;
    bool wasCurrent = false;
    try {
        // Opened inside the try so that a failed open is caught, but held by the outer optional so
        // that the transaction stays open until the write in the second try.
        c.emplace(connectionString, kStoreConnection);
        c->Execute(QStringLiteral("BEGIN IMMEDIATE"));
        // An unreadable counter is an empty optional and never equals the stored one, so it counts
        // as stale.
        wasCurrent = learnt_.known && ChangeCounterThrough(*c) == std::optional<uint32_t>(learnt_.fileCounter);
        sql::Statement s(*c, QStringLiteral("SELECT word_id, right, wrong, score FROM stats_words WHERE word_id = ")
                                 + Num(word_id) + QLatin1Char(';'));
        while (s.Step()) {
            found = StatisticsWord(s.GetInt32(0), s.GetInt32(1), s.GetInt32(2), s.GetInt32(3));
            exists = true;
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(StatsWordQueryByWordId) ") + e.Message());
        // The row may exist: inserting could give the word a second row. The answer is lost.
        Log::Debug(kFailed + QStringLiteral("(updating new right and wrong stats) look-up failed, answer not recorded for word_id: ")
                   + Num(word_id));
        return StatisticsWord(-1, 0, 0, 0); // the connection's end rolls the transaction back
    }

    StatisticsWord written(-1, 0, 0, 0);
    std::optional<int> delta;
    QString sqlText;
    QString context;
    if (!exists) {
        written = right ? StatisticsWord(word_id, 1, 0, 1) : StatisticsWord(word_id, 0, 1, -1);
        sqlText = QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (") + Num(word_id)
                  + QStringLiteral(", ") + Num(written.right) + QStringLiteral(", ") + Num(written.wrong)
                  + QStringLiteral(", ") + Num(written.score) + QLatin1Char(')');
        context = insertContext;
        // A new row can only add to the learnt count: 1 after a right answer, 0 after a wrong one,
        // whose score is -1.
        delta = written.score > 0 ? 1 : 0;
    } else {
        // 64-bit sums: a count at the 32-bit limit stays as it is rather than wrapping.
        const int64_t r = std::min<int64_t>(int64_t(found.right) + (right ? 1 : 0), INT32_MAX);
        const int64_t w = std::min<int64_t>(int64_t(found.wrong) + (right ? 0 : 1), INT32_MAX);
        // Score moves both ways and needs both limits, while right and wrong only grow and need
        // just the upper one. After this the casts to int32_t lose nothing.
        const int64_t sc = std::clamp<int64_t>(int64_t(found.score) + (right ? 1 : -1), INT32_MIN, INT32_MAX);
        written = StatisticsWord(word_id, int32_t(r), int32_t(w), int32_t(sc));
        sqlText = QStringLiteral("UPDATE stats_words SET right = ") + Num(r) + QStringLiteral(", wrong = ") + Num(w)
                  + QStringLiteral(", score = ") + Num(sc) + QStringLiteral(" WHERE word_id = ") + Num(word_id)
                  + QLatin1Char(';');
        context = updateContext;
        // A word learnt or unlearnt by this answer moves the kept count; with more than one row for
        // the word (files from older versions) the effect is unknown and the count is taken again.
        delta = (sc > 0 ? 1 : 0) - (found.score > 0 ? 1 : 0);
    }

    bool ok = false;
    int changes = 0;
    try {
        // Taken from this statement alone, before the log row is added. An UPDATE that hits two
        // rows of one word gives 2 here, and the check for 1 below then drops the kept count.
        changes = c->Execute(sqlText);
        if (answer) {
            // Its own savepoint: a log row that cannot be written does not cost the counts.
            c->Execute(QStringLiteral("SAVEPOINT answer_log"));
            try {
                AnswerLog::Append(*c, *answer);
                c->Execute(QStringLiteral("RELEASE answer_log"));
            } catch (const sql::Error& e) {
                Log::Debug(kFailed + QStringLiteral("(writing the answer log) ") + e.Message());
                // ROLLBACK TO undoes the log row but leaves the savepoint in place, hence the
                // RELEASE after it. If either throws, the outer catch gives up the whole
                // transaction, counts included.
                c->Execute(QStringLiteral("ROLLBACK TO answer_log"));
                c->Execute(QStringLiteral("RELEASE answer_log"));
            }
        }
        // The commit is the durable write: when it returns, the answer is on the disk.
        c->Execute(QStringLiteral("COMMIT"));
        ok = true;
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + context + e.Message());
        // A failed statement or COMMIT can leave the transaction open, so it is ended explicitly.
        // This attempt may throw as well, and that must not leave the function.
        try {
            c->Execute(QStringLiteral("ROLLBACK"));
        } catch (const sql::Error&) {
            // Already rolled back by SQLite (or the connection is unusable): nothing was written.
        }
    }
    // Runs after the COMMIT because that is what puts the new counter in the file header. Both
    // branches above set delta, so reading it is valid here. A score going from 0 to 1 gives +1,
    // from 1 to 0 gives -1, and from 5 to 6 gives 0.
    if (ok && wasCurrent && changes == 1) {
        if (const std::optional<uint32_t> counter = ChangeCounterThrough(*c)) {
            learnt_.value += *delta;
            learnt_.fileCounter = *counter;
        } else {
            learnt_.known = false;
        }
    } else {
        learnt_.known = false;
    }
    if (!ok)
        return StatisticsWord(-1, 0, 0, 0);
    if (!exists)
        Log::Debug(QStringLiteral("Word id didn't exist in db, added word_id: ") + Num(word_id)
                   + tail(written.right, written.wrong, written.score));
    else
        Log::Debug(QStringLiteral("Word id existed in db: word_id: ") + Num(word_id)
                   + tail(written.right, written.wrong, written.score));
    return written;
}

// Inserts without a look-up, so the caller must know that the word has no row yet; otherwise it
// gets a second one.
void StatisticsManager::StatsWordInsert(const StatisticsWord& word)
{
    Write(QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (") + Num(word.word_id)
              + QStringLiteral(", ") + Num(word.right) + QStringLiteral(", ") + Num(word.wrong)
              + QStringLiteral(", ") + Num(word.score) + QLatin1Char(')'),
          QStringLiteral("(Inserting stats into Database table) "), word.score > 0 ? 1 : 0, 1);
}

namespace {
QList<LessonWords> ReadWordIds(const QString& connectionString, const QString& query, const QString& context)
{
    QList<LessonWords> words;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        sql::Statement s(c, query);
        // Column 1 is word_id because the queries passed in select * and id comes first in the
        // table. Changing the column order in kCreateWords would break this.
        while (s.Step())
            words.append(LessonWords(s.GetInt32(1)));
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + context + e.Message());
    }
    return words;
}
} // namespace

// Ranks by the number of wrong answers, not by score. There is no minimum, so a small table can
// also yield words that were never answered wrongly. A negative limit means no limit to SQLite.
QList<LessonWords> StatisticsManager::StatsWordGetWorstWords(int32_t numWords)
{
    return ReadWordIds(connectionString,
                       QStringLiteral("SELECT * FROM stats_words ORDER BY wrong DESC LIMIT ") + Num(numWords) + QLatin1Char(';'),
                       QStringLiteral("(Getting worst words from Database table) "));
}

// Ranks by the number of right answers alone: a word with 9 right and 20 wrong comes before one
// with 8 right and none wrong.
QList<LessonWords> StatisticsManager::StatsWordGetBestWords(int32_t numWords)
{
    return ReadWordIds(connectionString,
                       QStringLiteral("SELECT * FROM stats_words ORDER BY right DESC LIMIT ") + Num(numWords) + QLatin1Char(';'),
                       QStringLiteral("(Getting best words from Database table) "));
}

// Ranks only the given words and returns at most 15 of them. Ids without a row are left out.
QList<LessonWords> StatisticsManager::StatsWordGetWorstWordsById(const QList<int32_t>& wordId)
{
    if (wordId.isEmpty())
        return {};
    return ReadWordIds(connectionString,
                       QStringLiteral("SELECT * FROM stats_words WHERE word_id IN ") + IdList(wordId, QLatin1Char('\''))
                           + QStringLiteral(" ORDER BY wrong DESC LIMIT 15;"),
                       QStringLiteral("(Getting worst words by id from Database table) "));
}

// Normally costs one small header read and no query. It counts again when the file has changed
// outside the kept count, and gives 0 if that count fails.
int32_t StatisticsManager::StatsGetTotalWordsLearnt()
{
    if (LearntCurrent())
        return learnt_.value;
    return CountLearnt().value_or(0);
}

// --- Lessons ---------------------------------------------------------------------------------

namespace {
// Expects the columns in the order lesson_id, bronze, silver, gold; the queries that use it have
// to select them that way.
StatisticsLesson ReadLesson(const sql::Statement& s)
{
    return StatisticsLesson(s.GetInt32(0), StatisticsLessonCrowns(s.GetInt32(1), s.GetInt32(2), s.GetInt32(3)));
}
} // namespace

namespace {
// As ReadWordRow, for a lesson.
bool ReadLessonRow(const QString& connectionString, int32_t q_lesson_id, StatisticsLesson& lesson, bool& found)
{
    found = false;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        sql::Statement s(c, QStringLiteral("SELECT lesson_id, bronze, silver, gold FROM stats_lessons WHERE lesson_id = ")
                                + Num(q_lesson_id) + QLatin1Char(';'));
        while (s.Step()) {
            lesson = ReadLesson(s);
            found = true;
        }
        return true;
    } catch (const sql::Error& e) {
        Log::Debug(QStringLiteral("Database Command Failed (StatsLessonQueryByLessonId), lesson id: ")
                   + Num(q_lesson_id) + QStringLiteral(", ") + e.Message());
        return false;
    }
}
} // namespace

// As for words, a lesson_id of -1 stands for both a missing row and a failed look-up.
StatisticsLesson StatisticsManager::StatsLessonQueryByLessonId(int32_t q_lesson_id)
{
    StatisticsLesson lesson(-1, StatisticsLessonCrowns(0, 0, 0));
    bool found = false;
    ReadLessonRow(connectionString, q_lesson_id, lesson, found);
    return lesson;
}

QHash<int32_t, StatisticsLesson> StatisticsManager::StatsLessonQueryAll()
{
    QHash<int32_t, StatisticsLesson> all;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        sql::Statement s(c, QStringLiteral("SELECT lesson_id, bronze, silver, gold FROM stats_lessons;"));
        // Row order as the per-lesson query sees it: a later row of the same lesson wins.
        while (s.Step()) {
            const StatisticsLesson lesson = ReadLesson(s);
            all.insert(lesson.lesson_id, lesson);
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(StatsLessonQueryAll) ") + e.Message());
    }
    return all;
}

// Adds one crown of the given grade: 0 is bronze, 1 silver, 2 gold. A lesson at 2, 0, 1 that gets
// grade 1 becomes 2, 1, 1. Another grade adds no crown but still creates a row of zeros for a new
// lesson.
void StatisticsManager::StatsLessonUpdate(int32_t lesson_id, int32_t grade)
{
    StatisticsLesson found(-1, StatisticsLessonCrowns(0, 0, 0));
    bool exists = false;
    if (!ReadLessonRow(connectionString, lesson_id, found, exists)) {
        // As for words: an insert could give the lesson a second row.
        Log::Debug(kFailed + QStringLiteral("(updating new bronze, silver and gold stats) look-up failed, result not recorded for lesson_id: ")
                   + Num(lesson_id));
        return;
    }
    const int b = grade == 0 ? 1 : 0;
    const int s = grade == 1 ? 1 : 0;
    const int g = grade == 2 ? 1 : 0;
    auto tail = [](int64_t bronze, int64_t silver, int64_t gold) {
        return QStringLiteral(", bronze: ") + Num(bronze) + QStringLiteral(", silver: ") + Num(silver)
               + QStringLiteral(", gold: ") + Num(gold);
    };
    if (!exists) {
        StatsLessonInsert(StatisticsLesson(lesson_id, StatisticsLessonCrowns(b, s, g)));
        Log::Debug(QStringLiteral("lesson id didn't exist in db, added lesson_id: ") + Num(lesson_id) + tail(b, s, g));
        return;
    }
    // Summed in 64 bits and capped, so a count already at the 32-bit limit stays there.
    const int64_t nb = std::min<int64_t>(int64_t(found.crowns.bronze) + b, INT32_MAX);
    const int64_t ns = std::min<int64_t>(int64_t(found.crowns.silver) + s, INT32_MAX);
    const int64_t ng = std::min<int64_t>(int64_t(found.crowns.gold) + g, INT32_MAX);
    Write(QStringLiteral("UPDATE stats_lessons SET bronze = ") + Num(nb) + QStringLiteral(", silver = ") + Num(ns)
              + QStringLiteral(", gold = ") + Num(ng) + QStringLiteral(" WHERE lesson_id = ") + Num(lesson_id)
              + QLatin1Char(';'),
          QStringLiteral("(updating new bronze, silver and gold stats) "), 0);
    Log::Debug(QStringLiteral("lesson id existed in db: lesson_id: ") + Num(lesson_id) + tail(nb, ns, ng));
}

// Adds a row without checking for an existing one; StatsLessonUpdate calls it only after its
// look-up found none.
void StatisticsManager::StatsLessonInsert(const StatisticsLesson& lesson)
{
    Write(QStringLiteral("INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) VALUES (")
              + Num(lesson.lesson_id) + QStringLiteral(", ") + Num(lesson.crowns.bronze) + QStringLiteral(", ")
              + Num(lesson.crowns.silver) + QStringLiteral(", ") + Num(lesson.crowns.gold) + QLatin1Char(')'),
          QStringLiteral("(Inserting Lesson stats into Database table) "), 0);
}

// Removes each row of the lesson, and an id without a row is not an error. The learnt-words count
// stays valid because stats_words isn't touched.
void StatisticsManager::StatsLessonDelete(int32_t id)
{
    Write(QStringLiteral("DELETE FROM stats_lessons WHERE lesson_id = ") + Num(id),
          QStringLiteral("(Deleting Stats Lesson Delete) "), 0);
}

StatisticsLessonCrowns StatisticsManager::StatsGetCrownsForAllLessons()
{
    StatisticsLessonCrowns totals(0, 0, 0);
    try {
        sql::Connection c(connectionString, kStoreConnection);
        sql::Statement s(c, QStringLiteral("SELECT SUM(bronze), SUM(silver), SUM(gold) FROM stats_lessons;"));
        // A query of plain sums yields one row even for an empty table. The zeros set above remain
        // only if the query fails.
        while (s.Step()) {
            // SUM over no rows is NULL: it counts as 0.
            totals.bronze = s.GetInt32OrZero(0);
            totals.silver = s.GetInt32OrZero(1);
            totals.gold = s.GetInt32OrZero(2);
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(StatsGetCrownsForAllLessons) ") + e.Message());
    }
    return totals;
}

// StatsLessonUpdate adds at most one crown per result, so the crowns add up to the games: 3
// bronze, 2 silver and 1 gold make 6. Widening the first term makes the whole sum 64-bit before
// the cap.
int32_t StatisticsManager::GetTotalGamesPlayed()
{
    const StatisticsLessonCrowns t = StatsGetCrownsForAllLessons();
    return int32_t(std::min<int64_t>(int64_t(t.bronze) + t.silver + t.gold, INT32_MAX));
}

// --- Experience ------------------------------------------------------------------------------

int32_t StatisticsManager::StatsExperienceQuery()
{
    // Stays 0 if the table has no row or the query fails, so a caller can't tell these from a
    // learner without experience. Column 1 is xp, after id.
    int32_t xp = 0;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        sql::Statement s(c, QStringLiteral("SELECT * FROM stats_experience;"));
        while (s.Step())
            xp = s.GetInt32OrZero(1);
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(StatsExperienceQuery) ") + e.Message());
    }
    return xp;
}

// The addition happens inside the database, so it builds on the stored total and not on a copy in
// memory. If row 0 is missing, nothing changes and no error is reported.
void StatisticsManager::StatsLessonAddXP(int32_t xpGain)
{
    Write(QStringLiteral("UPDATE stats_experience SET xp = xp + ") + Num(xpGain) + QStringLiteral(" WHERE id = 0;"),
          QStringLiteral("(adding experience) "), 0);
}

void StatisticsManager::StatsLessonSetXP(int32_t newXP)
{
    Write(QStringLiteral("UPDATE stats_experience SET xp = ") + Num(newXP) + QStringLiteral(" WHERE id = 0;"),
          QStringLiteral("(setting experience) "), 0);
}

// --- Resets ----------------------------------------------------------------------------------

void StatisticsManager::DropWordStatsTable()
{
    // Uses RunWrite and not Write because the new learnt count doesn't follow from the old one by
    // a delta; it is settled at the end.
    const bool dropped = RunWrite(QStringLiteral("DROP TABLE stats_words"), QStringLiteral("(Dropping Stats Table) "));
    if (dropped)
        Log::Debug(QStringLiteral("Dropped stats_words table"));
    // Runs even if the drop failed: IF NOT EXISTS then leaves the old table as it is, and after a
    // drop it gives later writes a table again.
    const bool created = RunWrite(kCreateWords, kWordsContext);
    RunWrite(kIndexWords, kWordsContext); // the indexes went with the table
    // Dropped and created again: no word is learnt. Otherwise the count is taken again.
    learnt_.known = false;
    // Both steps must have worked before 0 can be kept. After a failed drop the old rows may still
    // be there, so the count stays unknown until it is next asked for.
    if (dropped && created) {
        if (const std::optional<uint32_t> counter = FileChangeCounter())
            learnt_ = LearntWords{true, 0, *counter};
    }
}

void StatisticsManager::DropLessonStatsTable()
{
    if (Write(QStringLiteral("DROP TABLE stats_lessons"), QStringLiteral("(Dropping Stats Lessons Table) "), 0))
        Log::Debug(QStringLiteral("Dropped stats_lessons table"));
    Write(kCreateLessons, kLessonsContext, 0);
    Write(kIndexLessons, kLessonsContext, 0);
}

void StatisticsManager::DropExperienceStatsTable()
{
    if (Write(QStringLiteral("DROP TABLE stats_experience"), QStringLiteral("(Dropping Stats Experience Table) "), 0))
        Log::Debug(QStringLiteral("Dropped stats_experience table"));
    Write(kCreateExperience, kExperienceContext, 0);
    // The new table starts empty, and experience updates need row 0, so it is put back with xp 0.
    // Only the database is reset here; a total held in memory isn't touched.
    Write(kInsertExperienceRow, kExperienceRowContext, 0);
}

// An empty result can mean an empty log or a failed read; only the debug log tells them apart.
std::vector<AnswerRecord> StatisticsManager::StatsAnswerLogReadAll()
{
    try {
        sql::Connection c(connectionString, kStoreConnection);
        return AnswerLog::ReadAll(c);
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(reading the answer log) ") + e.Message());
        return {};
    }
}

// Computes the goal figures from the answer log over a single connection. `hasAnswers` must not be
// null. It becomes true only if the log has rows and each read succeeded, so a failure reports
// false along with empty figures.
GoalFigures StatisticsManager::StatsAnswerLogGoalFigures(const QDateTime& now, int dailyGoal, bool* hasAnswers)
{
    *hasAnswers = false;
    try {
        sql::Connection c(connectionString, kStoreConnection);
        // Holds the connection by reference, so it may be used only while `c` lives, as in the
        // call below.
        const auto rightWords = [&c](std::int64_t fromMs, std::int64_t toMs, int limit) {
            return AnswerLog::RightWordsBetween(c, fromMs, toMs, limit);
        };
        const GoalFigures f = ComputeGoalFigures(rightWords, now, dailyGoal);
        *hasAnswers = AnswerLog::HasRows(c);
        return f;
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("(reading the answer log) ") + e.Message());
        GoalFigures none;
        // Keeps the goal at 1 or more even after a failure: a dailyGoal of 0 is returned as 1, and
        // 20 stays 20.
        none.dailyGoal = std::max(1, dailyGoal);
        return none;
    }
}

} // namespace gv
