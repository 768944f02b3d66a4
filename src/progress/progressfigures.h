#pragma once
// The figures of the learner's statistics page, from the answer log:
//  - words learnt per day over the last 30 days (a word counts on the day its score first rises
//    above 0: a right answer adds one, a wrong one takes one away, as in the word statistics);
//  - per gender, how often it was answered right, and which article was chosen instead when not
//    ("die" where "der" is right);
//  - the five endings answered wrong most often, with the rule they follow;
//  - today's words (distinct words answered right today) against the daily goal, and the streak
//    of days in a row, up to today, on which the goal was reached.
//
//   gv::ProgressFigures f = gv::ComputeProgressFigures(log, words, now, dailyGoal);
//   f.learntPerDay[29].count   // today
//   f.confusion[0][1]          // "die" chosen where "der" is right
#include "progress/answerlog.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace gv {

struct FigureWord {
    QString lemma;
    int genus = -1; // 0 der, 1 die, 2 das
};

struct ProgressFigures {
    struct Day {
        QDate date;
        int count = 0;
    };
    struct Ending {
        QString ending; // "ung"
        int ruleGenus = 0;
        int wrong = 0;  // wrong answers of words with this ending
        int answers = 0;
        QString rule;   // "Nomen auf -ung sind meist feminin: die"
    };

    QList<Day> learntPerDay;                    // 30 days, the oldest first, today last
    std::array<int, 3> answersPerGenus{};       // answers to words of each gender
    std::array<int, 3> rightPerGenus{};
    std::array<std::array<int, 3>, 3> confusion{}; // [right genus][chosen genus], wrong answers only
    QList<Ending> confusingEndings;             // at most 5, most wrong first
    int todayWords = 0;                         // distinct words answered right today
    int dailyGoal = 20;
    int streakDays = 0;                         // days in a row with the goal reached, up to today
                                                // (today counts once reached; an unfinished today
                                                // does not break the streak)

    // "die statt der" for the most frequent confusion, or empty without wrong answers.
    QString MostMissed() const;
    // 0..100, or -1 without answers.
    int AccuracyPercent(int genus) const;
};

// `words`: lemma and gender of every word in the log (others are left out of the gender figures).
ProgressFigures ComputeProgressFigures(const std::vector<AnswerRecord>& log, const QHash<int32_t, FigureWord>& words,
                                       const QDateTime& now, int dailyGoal);

// Today's words, the goal and the streak alone (the menu's top bar), as ComputeProgressFigures
// gives them, from the days they need rather than the whole log: today, then one day after the
// other back to the first below the goal. `rightWordsBetween(fromMs, toMs, limit)` gives the
// words answered right at moments in [fromMs, toMs), each once, and with a limit above 0 at most
// that many (a day of the streak needs only to show that it reached the goal); a day is asked for
// as the spans of its moments in now's zone (Days::UtcSpans).
struct GoalFigures {
    int todayWords = 0;
    int dailyGoal = 20;
    int streakDays = 0;
};
using RightWordsBetween = std::function<std::vector<int32_t>(std::int64_t fromMs, std::int64_t toMs, int limit)>;
GoalFigures ComputeGoalFigures(const RightWordsBetween& rightWordsBetween, const QDateTime& now, int dailyGoal);

} // namespace gv
