/*
 * Stores each answer as a row of a SQLite table and reads the rows back in time order. The table
 * from Create must exist before Append or ReadAll can run their statements; ForRepetition then
 * reduces the rows read to what the repetition plan takes.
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
    // Parameters count from 1 here, while the columns in ReadAll count from 0; both follow the
    // order of the names in their SQL text.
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
    // The id settles the order of answers with the same millisecond: the one inserted first comes
    // first.
    sql::Statement s(connection, QStringLiteral("SELECT word_id, answered_at, chosen, right, response_ms, lesson_id "
                                                "FROM answer_log ORDER BY answered_at, id"));
    while (s.Step()) {
        AnswerRecord r;
        r.wordId = s.GetInt32(0);
        // Read as 64 bits, because milliseconds since the epoch are far beyond the 32-bit limit of
        // about 2.1 billion.
        r.atMs = sqlite3_column_int64(s.Handle(), 1);
        r.chosen = s.GetInt32(2);
        r.right = s.GetInt32(3) != 0;
        r.responseMs = sqlite3_column_int64(s.Handle(), 4);
        r.lessonId = s.GetInt32(5);
        rows.push_back(r);
    }
    return rows;
}

std::vector<AnsweredWord> ForRepetition(const std::vector<AnswerRecord>& answers)
{
    std::vector<AnsweredWord> words;
    words.reserve(answers.size());
    for (const AnswerRecord& a : answers)
        words.push_back({a.wordId, a.atMs, a.right});
    return words;
}

} // namespace gv::AnswerLog
