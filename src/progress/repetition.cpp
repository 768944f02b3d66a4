/*
 * Sorts a learner's answers into one history per word and asks the memory model how likely each
 * word is still remembered. Words below the model's threshold go into the due list, the weakest
 * first; the others only compete for the earliest next due time. RepetitionSummary turns the plan
 * into one line of German text.
 */
#include "progress/repetition.h"

#include <QHash>
#include <QTimeZone>

#include <algorithm>

namespace gv {

RepetitionPlan PlanRepetition(const std::vector<AnsweredWord>& answers, std::int64_t nowMs, int maxWords,
                              const MemoryModel& model)
{
    QHash<int32_t, std::vector<MemoryModel::Review>> byWord;
    for (const AnsweredWord& a : answers) {
        // Negative ids, such as the default -1 of AnsweredWord, belong to no word and are dropped.
        if (a.wordId >= 0)
            byWord[a.wordId].push_back({a.whenMs, a.right});
    }
    struct Due {
        int32_t wordId;
        double recall;
    };
    std::vector<Due> due;
    RepetitionPlan plan;
    for (auto it = byWord.begin(); it != byWord.end(); ++it) {
        std::vector<MemoryModel::Review>& history = it.value();
        std::stable_sort(history.begin(), history.end(),
                         [](const auto& a, const auto& b) { return a.whenMs < b.whenMs; });
        // A history the model yields no state for makes the word neither due nor a candidate for
        // the next due time.
        const auto state = model.Replay(history);
        if (!state)
            continue;
        const std::int64_t last = history.back().whenMs;
        const double recall = model.RecallAt(*state, last, nowMs);
        if (recall < MemoryModel::dueBelow) {
            due.push_back({it.key(), recall});
        } else {
            const std::int64_t at = model.DueAtMs(*state, last);
            // 0 means that no time has been found yet, so the first candidate is always taken.
            if (plan.nextDueMs == 0 || at < plan.nextDueMs)
                plan.nextDueMs = at;
        }
    }
    // The id breaks ties, so the same answers give the same list whatever the hash order.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.recall != b.recall ? a.recall < b.recall : a.wordId < b.wordId;
    });
    // Counted before the cut: with 35 words due and maxWords 20, dueCount is 35 and `due` holds
    // 20.
    plan.dueCount = int(due.size());
    for (int i = 0; i < int(due.size()) && i < maxWords; ++i)
        plan.due.append(due[size_t(i)].wordId);
    // A next time is reported only when nothing is due now.
    if (plan.dueCount > 0)
        plan.nextDueMs = 0;
    return plan;
}

QString RepetitionSummary(const RepetitionPlan& plan, const QDateTime& now)
{
    if (plan.dueCount == 1)
        return QStringLiteral("1 Wort fällig");
    if (plan.dueCount > 1)
        return QStringLiteral("%1 Wörter fällig").arg(plan.dueCount);
    if (plan.nextDueMs == 0)
        return QStringLiteral("Noch keine Wörter zum Wiederholen");
    const QDateTime next = QDateTime::fromMSecsSinceEpoch(plan.nextDueMs, now.timeZone());
    const QString time = next.time().toString(QStringLiteral("H:mm"));
    // Counts calendar days, not 24-hour spans: at 23:00 a word due at 1:00 is "morgen". A time
    // already past, from an older plan, falls under "heute".
    const qint64 days = now.date().daysTo(next.date());
    QString when;
    if (days <= 0)
        when = QStringLiteral("heute, ") + time;
    else if (days == 1)
        when = QStringLiteral("morgen, ") + time;
    else
        when = QStringLiteral("am ") + next.date().toString(QStringLiteral("d.M.")) + QStringLiteral(", ") + time;
    return QStringLiteral("Nächstes Wort fällig: ") + when;
}

} // namespace gv
