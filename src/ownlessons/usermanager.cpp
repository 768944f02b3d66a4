/*
 * Keeps each own lesson as one row of an SQLite table, with its words in a fixed series of columns
 * filled from the left. CreateUserLessonDB has to run first, because it sets the connection string
 * that the other methods open. An insert reads all rows to choose a free id, and adding a word
 * reads the row to find its next free column. Numbers are written straight into the SQL text,
 * while the name is bound. Database errors end in the log, so callers learn of them only through
 * the results.
 */
#include "usermanager.h"

#include "content/databasemanager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sqlite.h"

#include <algorithm>

namespace gv {
namespace {

// The code relies on this column order: id, name, then the words. The word columns must agree with
// WordColumns() and kWordSlots.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS user_lesson (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, "
    "name STRING NOT NULL, word_a INTEGER, word_b INTEGER, word_c INTEGER, word_d INTEGER, "
    "word_e INTEGER, word_f INTEGER, word_g INTEGER, word_h INTEGER, word_i INTEGER, word_j INTEGER, "
    "word_k INTEGER, word_l INTEGER, word_m INTEGER, word_n INTEGER, word_o INTEGER, word_p INTEGER, "
    "word_q INTEGER, word_r INTEGER, word_s INTEGER, word_t INTEGER)");

constexpr int kWordSlots = 20;
// Index in a SELECT * row: 0 is the id, 1 the name, and word slot i is column 2 + i.
constexpr int kFirstWordColumn = 2;

void LogFailure(const QString& label, const sql::Error& e)
{
    Log::Debug(QStringLiteral("Database Command Failed (") + label + QStringLiteral(") ") + e.Message());
}

QString Num(int64_t v) { return QString::number(v); }

QStringList WordColumns()
{
    QStringList columns;
    // 'a' + 20 is 'u', which is excluded, so the last column is word_t.
    for (char c = 'a'; c < 'a' + kWordSlots; ++c)
        columns.append(QStringLiteral("word_") + QLatin1Char(c));
    return columns;
}

} // namespace

UserLessonManager::UserLessonManager(QObject* parent) : GameObject(parent), word_columns(WordColumns()) {}
UserLessonManager::~UserLessonManager() = default;

// The flag is raised after the table routine has finished, also when that routine logged a
// database error: it says that the set-up has run, not that it succeeded.
Routine UserLessonManager::InitUserLessonDB()
{
    co_await CreateUserLessonDB(dbFileName);
    Log::Debug(QStringLiteral("done initiating user lesson db"));
    if (auto* db = DatabaseManager::Instance())
        db->userLessonsInit = true;
}

// The file name is taken by value, so the coroutine owns its copy and does not depend on the
// caller's string.
Routine UserLessonManager::CreateUserLessonDB(QString fileName)
{
    const QString folder = Files::Join(Files::DataPath(), QStringLiteral("data"));
    const QString path = Files::Join(folder, fileName);
    // SQLite creates a missing database file but not its folder, so this must come before the
    // connection is opened.
    Files::CreateDir(folder);
    Log::Debug(QStringLiteral("User Lesson DB Path: ") + path);
    // Set outside the try block, so later operations have their path even if creating the table
    // fails now.
    connectionString = sql::ConnectionStringFor(path);
    try {
        sql::Connection c(connectionString);
        c.Execute(kCreateTable);
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("Setting up user lesson Database"), e);
    }
    co_await NextFrame{};
}

// A failure part way returns the lessons read so far; a failure to open gives an empty list.
QList<UserLesson> UserLessonManager::GetAllUserLessons()
{
    QList<UserLesson> lessons;
    try {
        sql::Connection c(connectionString);
        // id is the table's integer primary key, so the scan follows it upward. InsertNow depends
        // on this order when it looks for a gap.
        sql::Statement s(c, QStringLiteral("SELECT * FROM user_lesson;"));
        while (s.Step()) {
            UserLesson lesson;
            lesson.id = s.IsNull(0) ? -1 : s.GetInt32(0);
            lesson.name = s.GetTextOrEmpty(1);
            const int last = std::min(s.ColumnCount(), kFirstWordColumn + kWordSlots);
            for (int col = kFirstWordColumn; col < last; ++col) {
                // Empty slots are skipped, so a position in this list need not be a column number;
                // GetUserLessonFromId keeps the two aligned.
                if (!s.IsNull(col))
                    lesson.lessonWords.append(s.GetInt32(col));
            }
            lessons.append(std::move(lesson));
        }
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("GetAllUserLessons"), e);
    }
    return lessons;
}

// A failure also gives 0, so the caller cannot tell it from an empty table.
int32_t UserLessonManager::GetUserLessonCount()
{
    int32_t count = 0;
    try {
        sql::Connection c(connectionString);
        count = sql::LastInt32(c, QStringLiteral("SELECT COUNT(id) FROM user_lesson"), 0);
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("GetUserLessonCount"), e);
        count = 0;
    }
    return count;
}

UserLesson UserLessonManager::GetUserLessonFromId(int32_t id)
{
    UserLesson lesson(-1, QString(), {});
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM user_lesson WHERE id = ") + Num(id));
        while (s.Step()) {
            UserLesson row(s.IsNull(0) ? -1 : s.GetInt32(0), s.GetTextOrEmpty(1), {});
            // Slots are filled up with -1, also for columns the table lacks, so list index i is
            // always word_columns[i].
            for (int slot = 0; slot < kWordSlots; ++slot) {
                const int col = kFirstWordColumn + slot;
                row.lessonWords.append(col < s.ColumnCount() && !s.IsNull(col) ? s.GetInt32(col) : -1);
            }
            lesson = std::move(row);
        }
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("GeUserLessonFromId"), e);
    }
    return lesson;
}

// The insert is done before the first suspension, so newestCreatedLessonId can be read as soon as
// StartRoutine returns.
Routine UserLessonManager::UserLessonInsert(UserLesson lesson)
{
    InsertNow(lesson);
    co_await NextFrame{};
}

void UserLessonManager::InsertNow(const UserLesson& lesson)
{
    // The smallest id from 0 upward that no stored lesson uses (ids of deleted lessons return).
    newestCreatedLessonId = 0;
    const QList<UserLesson> stored = GetAllUserLessons();
    // With stored ids 0, 1 and 3 the candidate climbs to 2, then meets 3 and stops: the new lesson
    // gets 2. This works only on ascending ids.
    for (const UserLesson& l : stored) {
        if (l.id != newestCreatedLessonId)
            break;
        newestCreatedLessonId = l.id + 1;
    }
    // Own-lesson ids must stay below maxUserLessons: the content's lesson ids begin above that
    // range, and both keep their crowns in stats_lessons under their id.
    if (stored.size() >= maxUserLessons || newestCreatedLessonId >= maxUserLessons) {
        Log::Debug(QStringLiteral("too many user lessons! not stored: ") + lesson.name);
        newestCreatedLessonId = -1;
        return;
    }
    qsizetype n = lesson.lessonWords.size();
    // Extra words are dropped, but the lesson is still stored.
    if (n > kWordSlots) {
        Log::Debug(QStringLiteral("too many words in lesson!"));
        n = kWordSlots;
    }
    QString columns = QStringLiteral("id, name");
    QString values = Num(newestCreatedLessonId) + QStringLiteral(", @name");
    // Both lists grow in step: two words give "id, name, word_a, word_b" and "2, @name, 190,
    // 3437". Columns not named stay NULL.
    for (qsizetype i = 0; i < n; ++i) {
        columns += QStringLiteral(", ") + word_columns[i];
        values += QStringLiteral(", ") + Num(lesson.lessonWords[i]);
    }
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("INSERT INTO user_lesson (") + columns + QStringLiteral(") VALUES (")
                                + values + QLatin1Char(')'));
        // The name is free text and may contain quotes, so it is bound and never joined into the
        // SQL.
        s.BindText("@name", lesson.name);
        s.Run();
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("UserLessonInsert"), e);
        newestCreatedLessonId = -1; // nothing was stored
    }
}

// Puts the word into the first free column, doing nothing when all are taken. For an unknown
// lesson the UPDATE matches no row.
void UserLessonManager::UserLessonUpdateAddWord(int32_t lessonId, int32_t wordId)
{
    const UserLesson lesson = GetUserLessonFromId(lessonId);
    // The count doubles as the index of the next column: three words lead to word_d. That holds as
    // long as slots are filled without gaps, which inserting and deleting preserve.
    qsizetype n = 0;
    for (const int32_t id : lesson.lessonWords) {
        if (id != -1)
            ++n;
    }
    if (n >= word_columns.size()) {
        Log::Debug(QStringLiteral("too many words in lesson!"));
        return;
    }
    try {
        sql::Connection c(connectionString);
        c.Execute(QStringLiteral("UPDATE user_lesson SET ") + word_columns[n] + QStringLiteral(" = ") + Num(wordId)
                  + QStringLiteral(" WHERE id = ") + Num(lessonId) + QLatin1Char(';'));
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("UserLessonUpdateAddWord"), e);
    }
}

// Rewrites the row from the lesson passed in, not from the table, so its word list must match what
// is stored.
void UserLessonManager::UserLessonUpdateDeleteWord(const Lesson& lesson, int32_t position)
{
    QList<int32_t> ids;
    ids.reserve(lesson.lessonWords.size());
    for (const LessonWords& w : lesson.lessonWords)
        ids.append(w.id);
    if (position < 0 || position >= ids.size()) {
        Log::Debug(QStringLiteral("no word at position ") + Num(position) + QStringLiteral(" in lesson ")
                   + Num(lesson.id));
        return;
    }
    ids.removeAt(position);
    // Later words move one slot to the left. Removing position 0 from 5, 7, 9 sets word_a to 7,
    // word_b to 9 and word_c to NULL.
    const qsizetype n = std::min<qsizetype>(ids.size(), kWordSlots);
    QString sets;
    for (qsizetype i = 0; i < n; ++i)
        sets += word_columns[i] + QStringLiteral(" = ") + Num(ids[i]) + QStringLiteral(", ");
    // Only one slot falls free, so one NULL is enough. If all slots are still filled there is none
    // to clear, and the trailing comma and blank must go or the SQL would not parse.
    if (n < kWordSlots)
        sets += word_columns[n] + QStringLiteral(" = NULL");
    else
        sets.chop(2);
    try {
        sql::Connection c(connectionString);
        c.Execute(QStringLiteral("UPDATE user_lesson SET ") + sets + QStringLiteral(" WHERE id = ") + Num(lesson.id)
                  + QLatin1Char(';'));
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("UserLessonUpdateDeleteWord"), e);
    }
}

// Frees the id for the next insert. An id that is not stored changes nothing and raises no error.
void UserLessonManager::UserLessonDelete(int32_t id)
{
    try {
        sql::Connection c(connectionString);
        c.Execute(QStringLiteral("DELETE FROM user_lesson WHERE id = ") + Num(id));
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("Deleting user lesson"), e);
    }
}

void UserLessonManager::DropUserLessonTable()
{
    try {
        sql::Connection c(connectionString);
        c.Execute(QStringLiteral("DROP TABLE user_lesson"));
        Log::Debug(QStringLiteral("Dropped user_lesson table"));
    } catch (const sql::Error& e) {
        LogFailure(QStringLiteral("Dropping user lesson Table"), e);
    }
    // Runs after a failed drop too; the table then still exists, and CREATE TABLE IF NOT EXISTS
    // leaves its rows alone.
    StartRoutine(InitUserLessonDB());
}

} // namespace gv
