#pragma once
// The log of every answer: which word, when, which article was chosen, right or wrong, how long
// the learner took and in which lesson. The statistics store writes one row in the same
// transaction as the word's counts; the repetition plan and the progress charts read it.
//
//   sql::Connection c(connectionString);
//   AnswerLog::Create(c);                                   // at start; keeps existing rows
//   AnswerLog::Append(c, {wordId, nowMs, chosenGenus, right, responseMs, lessonId});
//   std::vector<AnswerRecord> all = AnswerLog::ReadAll(c);
#include "progress/repetition.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace gv {

namespace sql {
class Connection;
}

struct AnswerRecord {
    int32_t wordId = -1;
    std::int64_t atMs = 0;       // milliseconds since the epoch
    int32_t chosen = -1;         // the genus of the article chosen (0 der, 1 die, 2 das); -1 unknown
    bool right = false;
    std::int64_t responseMs = 0; // from the word's showing to the answer; 0 unknown
    int32_t lessonId = -1;

    bool operator==(const AnswerRecord&) const = default;
};

namespace AnswerLog {

// CREATE TABLE / INDEX IF NOT EXISTS: an older file gets the table, its other tables untouched.
QString CreateStatements();
void Create(sql::Connection& connection);
// One row; throws sql::Error like every statement.
void Append(sql::Connection& connection, const AnswerRecord& answer);
// Every row, oldest first.
std::vector<AnswerRecord> ReadAll(sql::Connection& connection);
// The words answered right at moments in [fromMs, toMs), each once, and with a limit above 0 at
// most that many (read through the index of the answer times: only those rows, and with a limit
// only until that many words were found).
std::vector<int32_t> RightWordsBetween(sql::Connection& connection, std::int64_t fromMs, std::int64_t toMs,
                                       int limit = 0);
// Whether the log holds any row.
bool HasRows(sql::Connection& connection);
// The rows as the repetition plan takes them.
std::vector<AnsweredWord> ForRepetition(const std::vector<AnswerRecord>& answers);

} // namespace AnswerLog

} // namespace gv
