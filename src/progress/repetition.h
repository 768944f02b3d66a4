#pragma once
// Which words are due for repetition, from the answers a learner gave.
//
//   std::vector<gv::AnsweredWord> answers = ...;        // every answer: word, time, right or wrong
//   gv::RepetitionPlan plan = gv::PlanRepetition(answers, nowMs);
//   plan.due          // up to 20 word ids, the one most likely forgotten first
//   plan.dueCount     // how many words are due in all
//   plan.nextDueMs    // when the next word falls due (when none is due now); 0 when none ever
//   gv::RepetitionSummary(plan, now)   // "12 Wörter fällig" / "Nächstes Wort fällig: morgen, 14:30"
#include "progress/memorymodel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace gv {

struct AnsweredWord {
    int32_t wordId = -1;
    std::int64_t whenMs = 0;
    bool right = false;
};

struct RepetitionPlan {
    QList<int32_t> due;           // at most maxWords, lowest chance of recall first
    int dueCount = 0;             // all due words
    std::int64_t nextDueMs = 0;   // the earliest due time of the words not yet due; 0: none
};

inline constexpr int repetitionMaxWords = 20;

// Answers may come in any order; each word's history is replayed oldest first.
RepetitionPlan PlanRepetition(const std::vector<AnsweredWord>& answers, std::int64_t nowMs,
                              int maxWords = repetitionMaxWords, const MemoryModel& model = MemoryModel());

// The lesson's line: "1 Wort fällig", "12 Wörter fällig", "Nächstes Wort fällig: heute, 18:30",
// "… morgen, 9:05", "… am 3.1., 9:05"; "Noch keine Wörter zum Wiederholen" without any answers.
QString RepetitionSummary(const RepetitionPlan& plan, const QDateTime& now);

} // namespace gv
