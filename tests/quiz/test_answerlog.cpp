// The answer log: every answer of a round with its word, time, chosen article, result, response
// time and lesson, written with the word's counts; an older user database gets the table at start
// and keeps its rows; a log that cannot be written never costs the counts.
#include "quiz_support.h"

#include "platform/clock.h"
#include "platform/sqlite.h"
#include "progress/answerlog.h"

#include <sqlite3.h>

using namespace gv;
using namespace gv::test;

namespace {

// Runs a whole script, several statements at once if need be, over a connection of its own and
// closes it again. The ASSERT leaves just this helper when the file does not open, and the calling
// test goes on. sqlite3_free takes the null pointer of a successful run.
void Exec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class AnswerLogRound : public QuizRound {
protected:
    // Time stands still until a test moves it, so the logged times can be compared exactly. The
    // clock is declared before the scope that uses it and so outlives it.
    FakeClock clock{QDateTime(QDate(2026, 12, 24), QTime(9, 0), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
    ScopedClock useClock{&clock};
};

TEST_F(AnswerLogRound, EveryAnswerOfARoundIsLoggedWithItsDetails)
{
    Play(106);
    const std::int64_t t0 = clock.UtcNow().toMSecsSinceEpoch();
    // Word and buttons are read before the taps, because Next() replaces currentWord.
    const int32_t first = game->currentWord.index;
    const int wrong = WrongButton();
    const int right = RightButton();
    clock.AdvanceSeconds(3);
    ASSERT_TRUE(TapWrong());
    clock.AdvanceSeconds(2);
    ASSERT_TRUE(TapRight());
    ASSERT_TRUE(Next());
    const int32_t second = game->currentWord.index;
    const int secondRight = RightButton();
    clock.AdvanceSeconds(1);
    ASSERT_TRUE(TapRight());

    const std::vector<AnswerRecord> log = m->stats->StatsAnswerLogReadAll();
    // Response times count from the moment the word was shown, not from the previous tap: the
    // first word is tapped after 3 s and again 2 s later, giving 3000 and 5000. The second appears
    // at t0 + 5000 and is tapped at t0 + 6000, giving 1000.
    const std::vector<AnswerRecord> expected = {
        {first, t0 + 3000, wrong, false, 3000, 106},
        {first, t0 + 5000, right, true, 5000, 106},
        {second, t0 + 6000, secondRight, true, 1000, 106},
    };
    EXPECT_EQ(log, expected);
    // The counts are written as before.
    EXPECT_EQ(WordRow(first), (QStringList{"1", "1", "0"}));
}

TEST_F(AnswerLogRound, AClockSetBackGivesNoNegativeResponseTime)
{
    Play(106);
    // Now lies two minutes before the showing, so the plain difference would be -120000 ms; 0 is
    // expected in the log.
    clock.AdvanceSeconds(-120);
    ASSERT_TRUE(TapRight());
    const auto log = m->stats->StatsAnswerLogReadAll();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].responseMs, 0);
}

TEST_F(AnswerLogRound, AMissingLogTableNeverCostsTheCounts)
{
    Exec(m->statsPath, "DROP TABLE answer_log");
    Play(106);
    const int32_t word = game->currentWord.index;
    ASSERT_TRUE(TapRight());
    EXPECT_EQ(WordRow(word), (QStringList{"1", "0", "1"}));
    EXPECT_TRUE(m->stats->StatsAnswerLogReadAll().empty());
}

TEST(AnswerLogStore, AnOlderUserDatabaseGetsTheTableAndKeepsItsRows)
{
    TempDataFolder folder;
    const QString path = folder.File(QStringLiteral("my_stats.sqlite"));
    // A file from before the answer log.
    Exec(path, "CREATE TABLE stats_words (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, word_id INTEGER NOT NULL, "
               "right INTEGER NOT NULL, wrong INTEGER NOT NULL, score INTEGER NOT NULL);"
               "INSERT INTO stats_words (word_id, right, wrong, score) VALUES (17, 4, 1, 3), (18, 0, 2, -2);");
    Engine engine;
    SteppedDriver frames{engine, 0.1};
    auto* stats = new StatisticsManager();
    stats->StartRoutine(stats->InitAllTables());
    // InitAllTables runs as a routine spread over frames, so it needs steps before the first
    // query.
    frames.Step(8);
    EXPECT_EQ(stats->StatsWordQueryByWordId(17).right, 4);
    EXPECT_EQ(stats->StatsWordQueryByWordId(18).wrong, 2);
    EXPECT_TRUE(stats->StatsAnswerLogReadAll().empty());
    // One call writes both: the right count goes from 4 to 5 and the log gets its first row.
    stats->StatsWordUpdate(17, true, AnswerRecord{17, 1000, 0, true, 800, 3});
    const auto log = stats->StatsAnswerLogReadAll();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], (AnswerRecord{17, 1000, 0, true, 800, 3}));
    EXPECT_EQ(stats->StatsWordQueryByWordId(17).right, 5);
    engine.DestroyAllObjects();
}

// The top bar reads a day of the log at a time: the words answered right in a span of moments,
// each once, the span's end left out, at most `limit` of them when one is given.
TEST(AnswerLogStore, RightWordsBetweenTwoMoments)
{
    TempDataFolder folder;
    sql::Connection c(sql::ConnectionStringFor(folder.File(QStringLiteral("my_stats.sqlite"))));
    AnswerLog::Create(c);
    for (const AnswerRecord& a : {AnswerRecord{1, 999, 0, true, 0, 3}, AnswerRecord{2, 1000, 0, true, 0, 3},
                                  AnswerRecord{2, 1500, 0, true, 0, 3}, AnswerRecord{3, 1600, 1, false, 0, 3},
                                  AnswerRecord{4, 1999, 2, true, 0, 3}, AnswerRecord{5, 2000, 0, true, 0, 3}})
        AnswerLog::Append(c, a);
    struct Case {
        std::int64_t from, to;
        int limit;
        std::vector<int32_t> words; // sorted
    };
    const Case cases[] = {
        {1000, 2000, 0, {2, 4}},     // 1 before, 5 at the end, 3 wrong; 2 once
        {0, 3000, 0, {1, 2, 4, 5}},
        {0, 3000, 2, {}},            // any two of them
        {1600, 1999, 0, {}},
        {2000, 1000, 0, {}},
    };
    EXPECT_TRUE(AnswerLog::HasRows(c));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + ".." + std::to_string(k.to));
        std::vector<int32_t> got = AnswerLog::RightWordsBetween(c, k.from, k.to, k.limit);
        std::sort(got.begin(), got.end());
        if (k.limit > 0) {
            EXPECT_EQ(int(got.size()), k.limit);
            EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "each once";
        } else {
            EXPECT_EQ(got, k.words);
        }
    }
    c.Execute(QStringLiteral("DELETE FROM answer_log"));
    EXPECT_FALSE(AnswerLog::HasRows(c));
}

// The top bar's reading of a file without the log (or no file at all): no words, no streak, no
// answers, one failure line each, and nothing written.
TEST(AnswerLogStore, TheTopBarsFiguresWithoutALogAreNoneAndLogged)
{
    TempDataFolder folder;
    const QString path = folder.File(QStringLiteral("my_stats.sqlite"));
    Exec(path, "CREATE TABLE stats_words (id INTEGER PRIMARY KEY, word_id INTEGER, right INTEGER, wrong INTEGER, score INTEGER);");
    for (const QString& file : {path, folder.File(QStringLiteral("missing/my_stats.sqlite"))}) {
        SCOPED_TRACE(file.toStdString());
        StatisticsManager stats;
        stats.connectionString = sql::ConnectionStringFor(file);
        LogCapture log;
        bool hasAnswers = true;
        const GoalFigures f = stats.StatsAnswerLogGoalFigures(QDateTime::currentDateTime(), 0, &hasAnswers);
        EXPECT_EQ(f.todayWords, 0);
        EXPECT_EQ(f.streakDays, 0);
        EXPECT_EQ(f.dailyGoal, 1) << "at least one word a day";
        EXPECT_FALSE(hasAnswers);
        EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("Database Command Failed (reading the answer log) ")));
    }
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("missing/my_stats.sqlite"))));
}

} // namespace
