// The statistics page's figures from an answer log: learnt words per day, accuracy and confusion
// per gender, the endings missed most, today's words against the goal and the streak of days.
#include "progress/progressfigures.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using gv::AnswerRecord;
const QTimeZone berlin("Europe/Berlin");
const QDateTime now(QDate(2026, 12, 24), QTime(20, 0), berlin);

std::int64_t At(int daysAgo, int hour)
{
    return QDateTime(now.date().addDays(-daysAgo), QTime(hour, 0), berlin).toMSecsSinceEpoch();
}

AnswerRecord A(int32_t word, int daysAgo, int chosen, bool right, int hour = 10)
{
    return AnswerRecord{word, At(daysAgo, hour), chosen, right, 900, 106};
}

const QHash<int32_t, gv::FigureWord> words = {
    {1, {QStringLiteral("Zeitung"), 1}}, {2, {QStringLiteral("Wohnung"), 1}}, {3, {QStringLiteral("Tisch"), 0}},
    {4, {QStringLiteral("Mädchen"), 2}}, {5, {QStringLiteral("Freiheit"), 1}},
};

TEST(ProgressFigures, LearntPerDayCountsTheDayTheScoreFirstRisesAboveZero)
{
    const std::vector<AnswerRecord> log = {
        A(3, 3, 0, true),     // Tisch learnt three days ago
        A(1, 2, 0, false),    // Zeitung wrong (-1)...
        A(1, 1, 1, true),     // ...right (0)...
        A(1, 0, 1, true),     // ...right today (+1): learnt today
        A(3, 0, 0, true, 11), // Tisch again: no second count
        A(4, 40, 2, true),    // Mädchen learnt 40 days ago: outside the 30 days
    };
    const auto f = gv::ComputeProgressFigures(log, words, now, 20);
    ASSERT_EQ(f.learntPerDay.size(), 30);
    EXPECT_EQ(f.learntPerDay.last().date, now.date());
    EXPECT_EQ(f.learntPerDay.first().date, now.date().addDays(-29));
    EXPECT_EQ(f.learntPerDay[29].count, 1);
    EXPECT_EQ(f.learntPerDay[26].count, 1);
    int sum = 0;
    for (const auto& d : f.learntPerDay)
        sum += d.count;
    EXPECT_EQ(sum, 2);
}

TEST(ProgressFigures, ConfusionPerGenderAndTheEndingsMissedMost)
{
    const std::vector<AnswerRecord> log = {
        A(1, 1, 0, false), A(1, 1, 0, false), A(1, 1, 2, false), // Zeitung: der, der, das chosen
        A(2, 1, 0, false),                                       // Wohnung: der chosen
        A(5, 1, 1, true),  A(5, 1, 2, false),                    // Freiheit: right once, das once
        A(3, 1, 0, true),  A(3, 1, 1, false),                    // Tisch: right, then die
        A(4, 1, 2, true),  A(99, 1, 0, false),                   // Mädchen right; word 99 unknown
    };
    const auto f = gv::ComputeProgressFigures(log, words, now, 20);
    EXPECT_EQ(f.answersPerGenus, (std::array<int, 3>{2, 6, 1}));
    EXPECT_EQ(f.rightPerGenus, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(f.confusion[1][0], 3);
    EXPECT_EQ(f.confusion[1][2], 2);
    EXPECT_EQ(f.confusion[0][1], 1);
    EXPECT_EQ(f.MostMissed(), QStringLiteral("der statt die"));
    EXPECT_EQ(f.AccuracyPercent(1), 17);
    EXPECT_EQ(f.AccuracyPercent(2), 100);
    ASSERT_GE(f.confusingEndings.size(), 2);
    EXPECT_EQ(f.confusingEndings[0].ending, QStringLiteral("ung"));
    EXPECT_EQ(f.confusingEndings[0].wrong, 4);
    EXPECT_EQ(f.confusingEndings[0].rule, QStringLiteral("Nomen auf -ung sind meist feminin: die"));
    EXPECT_EQ(f.confusingEndings[1].ending, QStringLiteral("heit"));
    EXPECT_LE(f.confusingEndings.size(), 5);
    EXPECT_TRUE(gv::ComputeProgressFigures({}, words, now, 20).MostMissed().isEmpty());
}

TEST(ProgressFigures, TodayAgainstTheGoalAndTheStreakOfDays)
{
    struct Case {
        const char* name;
        std::vector<int> rightWordsPerDayAgo; // index = days ago
        int goal;
        int today;
        int streak;
    };
    const std::vector<Case> cases = {
        {"NothingYet", {0}, 2, 0, 0},
        {"TodayReached", {2}, 2, 2, 1},
        {"TodayNotYetReachedKeepsYesterdaysStreak", {1, 2, 2}, 2, 1, 2},
        {"AGapEndsTheStreak", {2, 2, 0, 2, 2}, 2, 2, 2},
        {"GoalOfThree", {3, 3, 2, 3}, 3, 3, 2},
    };
    for (const Case& c : cases) {
        std::vector<AnswerRecord> log;
        for (int daysAgo = 0; daysAgo < int(c.rightWordsPerDayAgo.size()); ++daysAgo) {
            for (int w = 0; w < c.rightWordsPerDayAgo[size_t(daysAgo)]; ++w) {
                log.push_back(A(100 + w, daysAgo, 0, true));
                log.push_back(A(100 + w, daysAgo, 0, true, 11)); // the same word twice counts once
            }
        }
        const auto f = gv::ComputeProgressFigures(log, words, now, c.goal);
        EXPECT_EQ(f.todayWords, c.today) << c.name;
        EXPECT_EQ(f.streakDays, c.streak) << c.name;
    }
}

} // namespace
