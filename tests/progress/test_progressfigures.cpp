// The statistics page's figures from an answer log: learnt words per day, accuracy and confusion
// per gender, the endings missed most, today's words against the goal and the streak of days.
#include "progress/progressfigures.h"

#include <QTimeZone>
#include <functional>
#include <random>
#include <gtest/gtest.h>

namespace {

using gv::AnswerRecord;
// A fixed zone keeps the day borders the same whatever zone the machine running the tests is set
// to.
const QTimeZone berlin("Europe/Berlin");
const QDateTime now(QDate(2026, 12, 24), QTime(20, 0), berlin);

// Counts back calendar days and then sets the hour, so the result is that wall time in Berlin even
// if a change of the clocks lies between. Taking off 24 hours per day would drift by an hour
// there.
std::int64_t At(int daysAgo, int hour)
{
    return QDateTime(now.date().addDays(-daysAgo), QTime(hour, 0), berlin).toMSecsSinceEpoch();
}

// The verdict is passed in and not worked out from the choice, so a case must keep the two
// consistent with the word's gender. Choices are 0 for der, 1 for die and 2 for das.
AnswerRecord A(int32_t word, int daysAgo, int chosen, bool right, int hour = 10)
{
    return AnswerRecord{word, At(daysAgo, hour), chosen, right, 900, 106};
}

// Word id to noun and gender, numbered like the choices: 0 der, 1 die, 2 das. Id 99 and the ids
// from 100 up are left out, and the tests below use them as words the table does not know.
const QHash<int32_t, gv::FigureWord> words = {
    {1, {QStringLiteral("Zeitung"), 1}}, {2, {QStringLiteral("Wohnung"), 1}}, {3, {QStringLiteral("Tisch"), 0}},
    {4, {QStringLiteral("Mädchen"), 2}}, {5, {QStringLiteral("Freiheit"), 1}},
};

// The score of a word goes up by one for a right answer and down by one for a wrong one. Zeitung
// runs -1, 0, +1, so its day is today although it was first answered right yesterday.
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
    // The log is not sorted by time as a whole: the oldest answer stands last. Only the answers of
    // one word are in order.
    const auto f = gv::ComputeProgressFigures(log, words, now, 20);
    ASSERT_EQ(f.learntPerDay.size(), 30);
    EXPECT_EQ(f.learntPerDay.last().date, now.date());
    EXPECT_EQ(f.learntPerDay.first().date, now.date().addDays(-29));
    // The index is 29 minus the days ago: 29 is today (Zeitung) and 26 is three days ago (Tisch).
    // A second count for Tisch today would make this 2.
    EXPECT_EQ(f.learntPerDay[29].count, 1);
    EXPECT_EQ(f.learntPerDay[26].count, 1);
    int sum = 0;
    for (const auto& d : f.learntPerDay)
        sum += d.count;
    // The sum covers the days not looked at singly, so Mädchen from 40 days ago must not turn up
    // at the edge of the window either.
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
    // Die has six answers: three for Zeitung, one for Wohnung, two for Freiheit. Ten answers are
    // logged but only nine are counted, as word 99 has no known gender.
    EXPECT_EQ(f.answersPerGenus, (std::array<int, 3>{2, 6, 1}));
    EXPECT_EQ(f.rightPerGenus, (std::array<int, 3>{1, 1, 1}));
    // The first index is the word's own gender, the second the chosen one. Der for die came up
    // twice with Zeitung and once with Wohnung, which makes 3, the largest cell and so the pair
    // that MostMissed names.
    EXPECT_EQ(f.confusion[1][0], 3);
    EXPECT_EQ(f.confusion[1][2], 2);
    EXPECT_EQ(f.confusion[0][1], 1);
    EXPECT_EQ(f.MostMissed(), QStringLiteral("der statt die"));
    // One right of six is 16.67 percent, which rounds up to 17.
    EXPECT_EQ(f.AccuracyPercent(1), 17);
    EXPECT_EQ(f.AccuracyPercent(2), 100);
    ASSERT_GE(f.confusingEndings.size(), 2);
    EXPECT_EQ(f.confusingEndings[0].ending, QStringLiteral("ung"));
    // Zeitung was missed three times and Wohnung once. Wrong answers are added up over all words
    // with the ending, which puts it ahead of -heit with its single miss.
    EXPECT_EQ(f.confusingEndings[0].wrong, 4);
    EXPECT_EQ(f.confusingEndings[0].rule, QStringLiteral("Nomen auf -ung sind meist feminin: die"));
    EXPECT_EQ(f.confusingEndings[1].ending, QStringLiteral("heit"));
    EXPECT_LE(f.confusingEndings.size(), 5);
    EXPECT_TRUE(gv::ComputeProgressFigures({}, words, now, 20).MostMissed().isEmpty());
}

// A day belongs to the streak when its different right words reach the goal. Today may still be
// short without breaking it: with {1, 2, 2} and a goal of 2 the streak is the two days before
// today. A past day that falls short ends it.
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
                // The ids start at 100 again on each day, so the cases also need a word to count
                // anew on another day. None of them is in the word table, which the goal and the
                // streak must not depend on.
                log.push_back(A(100 + w, daysAgo, 0, true));
                log.push_back(A(100 + w, daysAgo, 0, true, 11)); // the same word twice counts once
            }
        }
        const auto f = gv::ComputeProgressFigures(log, words, now, c.goal);
        EXPECT_EQ(f.todayWords, c.today) << c.name;
        EXPECT_EQ(f.streakDays, c.streak) << c.name;
    }
}

// The top bar's figures read only the days they need; they must be those of the whole log. The
// narrow reader asks for spans of moments, answered here from the hand-made log itself; every ask
// is kept to show that the streak's days are read and no others.
struct NarrowReader {
    // Only a reference, so the log must outlive the reader.
    const std::vector<AnswerRecord>& log;
    std::vector<std::pair<std::int64_t, std::int64_t>> asked;

    // Returns each word answered right in the span once, in log order. A positive limit ends the
    // search as soon as that many words are found; zero or less reads the whole span.
    std::vector<int32_t> operator()(std::int64_t fromMs, std::int64_t toMs, int limit)
    {
        asked.emplace_back(fromMs, toMs);
        std::vector<int32_t> out;
        for (const AnswerRecord& a : log) {
            // The start is included and the end is not, so an answer exactly at midnight falls
            // into one of two adjoining days and never into both.
            if (a.right && a.atMs >= fromMs && a.atMs < toMs && std::find(out.begin(), out.end(), a.wordId) == out.end())
                out.push_back(a.wordId);
            if (limit > 0 && int(out.size()) == limit)
                break;
        }
        return out;
    }
};

TEST(ProgressFigures, TheTopBarsNarrowFiguresAreThoseOfTheWholeLog)
{
    struct Row {
        // Negative for days after today, as in the cases with a clock that was set back.
        int daysAgo;   // local days before now's date
        QTime time;    // local wall time in the case's zone
        int32_t word;
        bool right;
    };
    struct Case {
        const char* name;
        const char* zone;
        // Built without the zone, so only its date and time are taken from it when the real moment
        // is made in the loop below.
        QDateTime nowLocal;    // in the zone
        std::vector<Row> rows;
        int goal;
        int today;
        int streak;
    };
    const QTime lastMs(23, 59, 59, 999);
    // Makes n right answers to n different words at one time. Two groups on the same day need
    // different first words: the day with 1:59 and 3:00 uses 1, 2 and 30, 31 to reach its goal of
    // 4, while shared ids would count as 2.
    const auto dayOf = [](int n, int daysAgo, QTime t, int firstWord = 1) {
        std::vector<Row> rows;
        for (int w = 0; w < n; ++w)
            rows.push_back({daysAgo, t, firstWord + w, true});
        return rows;
    };
    const auto join = [](std::initializer_list<std::vector<Row>> parts) {
        std::vector<Row> rows;
        for (const auto& p : parts)
            rows.insert(rows.end(), p.begin(), p.end());
        return rows;
    };
    // The expected figures are given by hand for each case. Days of 23 and 25 hours and a day that
    // has no midnight are among them, where a day's start cannot be found by taking off 24 hours.
    // Answers later today than now still count for today; those on later days do not.
    const std::vector<Case> cases = {
        {"Empty", "Europe/Berlin", {{2026, 12, 24}, {20, 0}}, {}, 2, 0, 0},
        {"WrongAnswersDoNotCount", "Europe/Berlin", {{2026, 12, 24}, {20, 0}},
         {{0, {9, 0}, 1, false}, {0, {9, 0}, 2, false}, {1, {9, 0}, 1, false}}, 1, 0, 0},
        {"TheLastMillisecondBeforeMidnightAndTheFirstAfter", "Europe/Berlin", {{2026, 12, 24}, {0, 0}},
         join({dayOf(2, 1, lastMs), dayOf(2, 0, {0, 0}, 10), dayOf(2, 2, {0, 0}, 20)}), 2, 2, 3},
        {"JustAfterMidnightTodayIsEmpty", "Europe/Berlin", {{2026, 12, 24}, {0, 0, 1}},
         join({dayOf(3, 1, {23, 0}), dayOf(3, 2, {8, 0})}), 3, 0, 2},
        {"TheSameWordTwiceCountsOnce", "Europe/Berlin", {{2026, 12, 24}, {20, 0}},
         {{0, {9, 0}, 5, true}, {0, {10, 0}, 5, true}, {0, {11, 0}, 6, false}}, 2, 1, 0},
        {"SummerTimeBeginsOnTheStreaksDays", "Europe/Berlin", {{2024, 4, 1}, {9, 0}},
         join({dayOf(2, 0, {0, 30}), dayOf(2, 1, {1, 59}), dayOf(2, 1, {3, 0}, 30), dayOf(4, 2, lastMs)}), 4, 2, 2},
        {"SummerTimeEndsTheHourTwice", "Europe/Berlin", {{2024, 10, 28}, {9, 0}},
         join({dayOf(1, 1, {2, 30}), dayOf(1, 1, {23, 30}, 40), dayOf(2, 2, {0, 0})}), 2, 0, 2},
        {"MidnightSkippedByTheClocks", "America/Sao_Paulo", {{2018, 11, 5}, {12, 0}},
         join({dayOf(2, 1, {1, 0}), dayOf(2, 2, lastMs), dayOf(2, 3, {12, 0})}), 2, 0, 3},
        {"MidnightRepeatedByTheClocks", "America/Sao_Paulo", {{2018, 2, 18}, {12, 0}},
         join({dayOf(2, 0, {0, 0}), dayOf(2, 1, {23, 30}), dayOf(2, 2, {12, 0})}), 2, 2, 3},
        {"FarEastOfUtc", "Pacific/Kiritimati", {{2024, 6, 1}, {1, 0}},
         join({dayOf(2, 0, {0, 30}), dayOf(2, 1, {0, 0}), dayOf(1, 2, {12, 0})}), 2, 2, 2},
        {"FarWestOfUtc", "Etc/GMT+12", {{2024, 6, 1}, {23, 0}},
         join({dayOf(2, 0, {23, 30}), dayOf(2, 1, lastMs)}), 2, 2, 2},
        // The clock was set back: answers recorded later today and on days after today.
        {"AnswersAfterNowToday", "Europe/Berlin", {{2026, 12, 24}, {8, 0}},
         join({dayOf(2, 0, {21, 0}), dayOf(2, 1, {9, 0})}), 2, 2, 2},
        {"AnswersOnDaysAfterToday", "Europe/Berlin", {{2026, 12, 24}, {8, 0}},
         join({dayOf(5, -1, {9, 0}), dayOf(5, -3, {9, 0}), dayOf(1, 0, {7, 0}), dayOf(2, 1, {9, 0})}), 2, 1, 1},
        {"AGapEndsTheStreakLongAgoDaysStayUnread", "UTC", {{2026, 12, 24}, {20, 0}},
         join({dayOf(1, 0, {9, 0}), dayOf(1, 1, {9, 0}), dayOf(1, 3, {9, 0}), dayOf(1, 400, {9, 0})}), 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid());
        const QDateTime when(c.nowLocal.date(), c.nowLocal.time(), zone);
        std::vector<AnswerRecord> log;
        for (const Row& r : c.rows) {
            const QDateTime at(when.date().addDays(-r.daysAgo), r.time, zone);
            // A wall time that the clocks skip can be moved by Qt, possibly to another date. This
            // stops a badly chosen row from testing a different day than it says.
            ASSERT_EQ(at.date(), when.date().addDays(-r.daysAgo)) << "a time the day has";
            log.push_back(AnswerRecord{r.word, at.toMSecsSinceEpoch(), 0, r.right, 900, 106});
        }
        const auto full = gv::ComputeProgressFigures(log, {}, when, c.goal);
        NarrowReader reader{log, {}};
        // Passed by reference wrapper so that the asks are recorded in this reader and not in a
        // copy of it.
        const gv::GoalFigures narrow = gv::ComputeGoalFigures(std::ref(reader), when, c.goal);
        EXPECT_EQ(narrow.todayWords, full.todayWords);
        EXPECT_EQ(narrow.streakDays, full.streakDays);
        EXPECT_EQ(narrow.dailyGoal, full.dailyGoal);
        // Agreement with the full figures alone would also hold if both were wrong in the same
        // way.
        EXPECT_EQ(narrow.todayWords, c.today) << "the case's own figure";
        EXPECT_EQ(narrow.streakDays, c.streak);
        // Today, the streak's days and the day that ended it; nothing older.
        const std::int64_t oldestNeeded =
            QDateTime(when.date().addDays(-(c.streak + 2)), QTime(0, 0), zone).toMSecsSinceEpoch();
        // With today still short, a streak of 2 covers one and two days ago and the day that ended
        // it is three days ago; the bound lies at four, less an hour for a midnight moved by the
        // clocks. An answer 400 days old is far outside it.
        for (const auto& [from, to] : reader.asked)
            EXPECT_GE(from, oldestNeeded - 3600 * 1000) << "read a day the figures do not need";
    }
}

// Long random logs in zones with daylight saving, against the whole log's figures.
TEST(ProgressFigures, TheTopBarsNarrowFiguresMatchOnRandomLogs)
{
    // The fixed seed gives the same logs on every run, so a failing round can be repeated.
    std::mt19937 rng(20261224);
    // Lord Howe shifts its clocks by only half an hour, which catches day borders worked out in
    // whole hours.
    for (const char* zoneName : {"Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe", "UTC"}) {
        const QTimeZone zone(zoneName);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(zoneName) + " " + std::to_string(round));
            // Dense days near now, with the odd empty day, around changes of the clocks.
            const QDateTime when = QDateTime(QDate(2018, 1, 1).addDays(int(rng() % 2200)), QTime(int(rng() % 24), 0), zone);
            std::vector<AnswerRecord> log;
            // The log reaches six hours past the current moment, so some answers lie in the future
            // and may fall on tomorrow's date.
            const std::int64_t end = when.toMSecsSinceEpoch() + 6 * 3600 * 1000;
            for (int i = 0; i < 600; ++i) {
                // 40 days are 3,456,000,000 milliseconds, which still fits the generator's 32-bit
                // range, so answers can fall anywhere in the span. They come in no order of time.
                const std::int64_t at = end - std::int64_t(rng() % (40ull * 24 * 3600 * 1000));
                log.push_back(AnswerRecord{int32_t(rng() % 12), at, 0, rng() % 5 != 0, 900, 106});
            }
            // Goals run from 1 to 8. About 15 answers a day over 12 words, four in five of them
            // right, give roughly eight different words, so the goal is met on some days and
            // missed on others.
            const int goal = 1 + int(rng() % 8);
            const auto full = gv::ComputeProgressFigures(log, {}, when, goal);
            NarrowReader reader{log, {}};
            const gv::GoalFigures narrow = gv::ComputeGoalFigures(std::ref(reader), when, goal);
            EXPECT_EQ(narrow.todayWords, full.todayWords);
            EXPECT_EQ(narrow.streakDays, full.streakDays);
        }
    }
}

} // namespace
