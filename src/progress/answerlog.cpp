/*
 * Keeps the answer history in one SQLite table, with each function running its SQL on the
 * connection the caller passes in. The table must have been created on that database before rows
 * are written or read. Nothing here opens a transaction, so an append joins whichever one the
 * caller has open. Rows read back in time order can be reduced to the fields that repetition
 * planning needs.
 */
#include "progress/answerlog.h"

#include "platform/sqlite.h"

#include <sqlite3.h>

namespace gv::AnswerLog {

QString CreateStatements()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS answer_log (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "word_id INTEGER NOT NULL, answered_at INTEGER NOT NULL, chosen INTEGER NOT NULL, "
        "right INTEGER NOT NULL, response_ms INTEGER NOT NULL, lesson_id INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS answer_log_word_id ON answer_log (word_id);"
        "CREATE INDEX IF NOT EXISTS answer_log_answered_at ON answer_log (answered_at);");
}

void Create(sql::Connection& connection)
{
    connection.Execute(CreateStatements());
}

void Append(sql::Connection& connection, const AnswerRecord& answer)
{
    sql::Statement s(connection, QStringLiteral("INSERT INTO answer_log (word_id, answered_at, chosen, right, "
                                                "response_ms, lesson_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    s.BindInt(1, answer.wordId);
    s.BindInt(2, answer.atMs);
    s.BindInt(3, answer.chosen);
    s.BindInt(4, answer.right ? 1 : 0);
    s.BindInt(5, answer.responseMs);
    s.BindInt(6, answer.lessonId);
    s.Run();
}

std::vector<AnswerRecord> ReadAll(sql::Connection& connection)
{
    std::vector<AnswerRecord> rows;
    // The id breaks ties, so answers logged in the same millisecond keep their insertion order.
    sql::Statement s(connection, QStringLiteral("SELECT word_id, answered_at, chosen, right, response_ms, lesson_id "
                                                "FROM answer_log ORDER BY answered_at, id"));
    while (s.Step()) {
        AnswerRecord r;
        r.wordId = s.GetInt32(0);
        // Milliseconds since the epoch overflow 32 bits, hence the direct 64-bit column read.
        r.atMs = sqlite3_column_int64(s.Handle(), 1);
        r.chosen = s.GetInt32(2);
        r.right = s.GetInt32(3) != 0;
        r.responseMs = sqlite3_column_int64(s.Handle(), 4);
        r.lessonId = s.GetInt32(5);
        rows.push_back(r);
    }
    return rows;
}

std::vector<int32_t> RightWordsBetween(sql::Connection& connection, std::int64_t fromMs, std::int64_t toMs, int limit)
{
    std::vector<int32_t> words;
    // With bounds 1000 and 2000, an answer at 1000 counts and one at 2000 does not, so adjoining
    // ranges never share an answer. Without ORDER BY, which words a limit keeps is unspecified.
    sql::Statement s(connection, QStringLiteral("SELECT DISTINCT word_id FROM answer_log "
                                                "WHERE answered_at >= ?1 AND answered_at < ?2 AND right = 1 LIMIT ?3"));
    s.BindInt(1, fromMs);
    s.BindInt(2, toMs);
    // Binding 0 itself would make SQLite return no rows.
    s.BindInt(3, limit > 0 ? limit : -1); // a negative limit: no limit
    while (s.Step())
        words.push_back(s.GetInt32(0));
    return words;
}

bool HasRows(sql::Connection& connection)
{
    // EXISTS stops at the first row found, so the cost does not grow with the log.
    sql::Statement s(connection, QStringLiteral("SELECT EXISTS (SELECT 1 FROM answer_log)"));
    return s.Step() && s.GetInt32(0) != 0;
}

// Keeps order and repeats: a word answered three times gives three entries.
std::vector<AnsweredWord> ForRepetition(const std::vector<AnswerRecord>& answers)
{
    std::vector<AnsweredWord> words;
    words.reserve(answers.size());
    for (const AnswerRecord& a : answers)
        words.push_back({a.wordId, a.atMs, a.right});
    return words;
}

} // namespace gv::AnswerLog
