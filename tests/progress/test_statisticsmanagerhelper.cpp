// The developer tools on a real user database: each statistics reset (tables and their indexes
// back), the own-lesson reset with the crowns of its ids, the random lesson results, the
// preference operations, the achievement set-ups and the test links.
#include "content/content_fixture.h"
#include "content/test_datacontroller_support.h"

#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/sharecode.h"
#include "platform/chance.h"
#include "platform/clock.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanagerhelper.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gv;
using namespace gv::test;

namespace {

// The tests call a tool and then read the result twice where they can: through the manager that
// keeps the value, and with SQL on the statistics file itself. A value that changed only in memory
// or only on disk therefore fails. Every test gets its own managers, so no rows carry over from
// one test to the next.
class DeveloperTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<Managers>(FixtureContentDb());
        m->InitStores();
        m->LoadCurriculum();
        xp = new StatisticsExperienceHelper();
        achievements = new AchievementManager();
        // The tools get their managers through this struct, so each one has to exist before its
        // pointer is copied here.
        StatisticsManagerHelperCollaborators c;
        c.statistics = m->stats;
        c.experience = xp;
        c.achievements = achievements;
        c.userLessons = m->userLessons;
        c.dataController = m->dc;
        c.prefs = m->prefs;
        tools = new StatisticsManagerHelper(nullptr, c);
    }

    // First column of the first row, or an empty string when the query gives no row. Compare the
    // text itself where a missing row must not pass for 0, since toInt() turns both into 0.
    QString One(const QString& query) const
    {
        const auto rows = Rows(m->statsPath, query);
        return rows.empty() || rows.front().isEmpty() ? QString() : rows.front().front();
    }
    int Count(const QString& table) const { return One("SELECT COUNT(*) FROM " + table).toInt(); }
    // The condition on sql leaves out the indexes SQLite makes by itself for PRIMARY KEY and
    // UNIQUE, which have no SQL text. The fixed order lets two lists be compared directly.
    QStringList Indexes(const QString& table) const
    {
        QStringList names;
        for (const QStringList& row : Rows(m->statsPath, "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                         "tbl_name = '" + table + "' AND sql IS NOT NULL ORDER BY name"))
            names << row.front();
        return names;
    }

    std::unique_ptr<Managers> m;
    StatisticsExperienceHelper* xp = nullptr;
    AchievementManager* achievements = nullptr;
    StatisticsManagerHelper* tools = nullptr;
};

} // namespace

// Each reset empties its table; the look-up indexes the store makes at start are there again
// at once (without them every answer reads the whole table until the next start).
TEST_F(DeveloperTools, StatisticsResetsEmptyTheirTableAndKeepItsIndexes)
{
    for (int id : {3, 4, 5})
        m->stats->StatsWordUpdate(id, true);
    m->stats->StatsLessonUpdate(106, 2);
    xp->AddExperience(250);
    // Taken before the first reset. The names are asserted as well, because two empty lists would
    // also compare equal later.
    const QStringList wordIndexes = Indexes("stats_words");
    const QStringList lessonIndexes = Indexes("stats_lessons");
    ASSERT_EQ(wordIndexes, (QStringList{"stats_words_score", "stats_words_word_id"}));
    ASSERT_EQ(lessonIndexes, QStringList{"stats_lessons_lesson_id"});

    tools->DropWordTable();
    EXPECT_EQ(Count("stats_words"), 0);
    EXPECT_EQ(Indexes("stats_words"), wordIndexes);
    // Asked through the store and not the file, so a total kept in memory from before the reset
    // would show here.
    EXPECT_EQ(m->stats->StatsGetTotalWordsLearnt(), 0);
    EXPECT_EQ(Count("stats_lessons"), 1) << "the other tables stay";

    tools->DropLessonTable();
    EXPECT_EQ(Count("stats_lessons"), 0);
    EXPECT_EQ(Indexes("stats_lessons"), lessonIndexes);

    tools->DropExperienceTable();
    // Unlike the other two resets this one must leave a row: id 0 with 0 points. Without the row
    // the text would be empty and not "0".
    EXPECT_EQ(One("SELECT xp FROM stats_experience WHERE id = 0"), "0");
    EXPECT_EQ(xp->GetCurrentExperience(), 0);

    // The store works on as before.
    EXPECT_EQ(m->stats->StatsWordUpdate(3, true), StatisticsWord(3, 1, 0, 1));
    // An index that exists may still go unused. SQLite names the index it picks in the plan, while
    // a full scan names only the table.
    const auto plan = Rows(m->statsPath, "EXPLAIN QUERY PLAN SELECT * FROM stats_words WHERE word_id = 3");
    ASSERT_FALSE(plan.empty());
    EXPECT_TRUE(plan.front().join(' ').contains("stats_words_word_id")) << plan.front().join(' ').toStdString();
}

// Own lessons share the lesson statistics with the content's lessons. Dropping them drops the
// crowns of their ids too: a new own lesson that gets id 0 again starts without crowns.
TEST_F(DeveloperTools, OwnLessonResetTakesTheirCrownsAlong)
{
    m->AddUserLesson("eins", {1, 2, 3, 4, 5, 6});
    m->AddUserLesson("zwei", {7, 8, 9, 10, 11, 12});
    // Grades 0, 1 and 2 count as bronze, silver and gold. Ids 0 and 1 are those of the two own
    // lessons just added.
    m->stats->StatsLessonUpdate(0, 2);
    m->stats->StatsLessonUpdate(1, 0);
    m->stats->StatsLessonUpdate(106, 1); // a content lesson
    ASSERT_EQ(m->userLessons->GetUserLessonCount(), 2);

    tools->DropUserLessonTable();
    m->frames.Step(5);
    EXPECT_EQ(m->userLessons->GetUserLessonCount(), 0);
    // A lesson_id of -1 is the answer for an id without a row, so this checks that the row is gone
    // and not merely set to zero.
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(0).lesson_id, -1);
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(1).lesson_id, -1);
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(106).crowns.silver, 1) << "content crowns stay";

    m->AddUserLesson("neu", {1, 2, 3, 4, 5, 6});
    // The last check only means something if the id is really used again. With another id it would
    // look at a lesson that was never made.
    ASSERT_EQ(m->userLessons->newestCreatedLessonId, 0);
    m->Run(m->dc, m->dc->LoadAllUserLessons());
    const StatisticsLesson fresh = m->stats->StatsLessonQueryByLessonId(0);
    EXPECT_EQ(fresh.crowns.gold + fresh.crowns.silver + fresh.crowns.bronze, 0);
}

TEST_F(DeveloperTools, DummyLessonsAddTenResultsFewerRowsWhenAnIdRepeats)
{
    // Lesson id, grade in turn; the third result repeats lesson 5.
    ScriptedChance dice({5, 2, 77, 0, 5, 1, 1000, 2, 2000, 0, 3000, 1, 4000, 2, 5000, 0, 6000, 1, 7000, 2});
    // Declared after the dice, so it goes out of scope first and the scripted dice outlive their
    // use.
    ScopedChance use(&dice);
    tools->InsertDummyLessons();
    // Twenty draws make ten results of two draws each. Lesson 5 comes up twice, which leaves nine
    // rows, while the crowns still add up to ten.
    EXPECT_EQ(Count("stats_lessons"), 9);
    EXPECT_EQ(One("SELECT SUM(bronze) + SUM(silver) + SUM(gold) FROM stats_lessons"), "10");
    // The repeat adds to the existing row: grade 2 gave the gold crown, grade 1 then the silver
    // one.
    EXPECT_EQ(One("SELECT gold || ',' || silver FROM stats_lessons WHERE lesson_id = 5"), "1,1");
}

TEST_F(DeveloperTools, PreferenceOperationsSetTheirKeys)
{
    FakeClock clock(QDateTime(QDate(2025, 6, 10), QTime(13, 45), Qt::UTC), QTimeZone("Europe/Berlin"));
    ScopedClock useClock(&clock);
    PlayerPrefsService* p = m->prefs;
    // Values other than the expected ones, so that a reset which does nothing is noticed.
    p->SetTutorialStep(3);
    p->SetRateAppRequestCount(4);
    p->SetOwnLessonRequestCount(2);

    tools->ResetTutorial();
    // The step and the done flag have to move together: step 0 goes with not done, step 5 with
    // done.
    EXPECT_EQ(p->GetTutorialStep(), 0);
    EXPECT_FALSE(p->GetTutorialGameDone());
    tools->SetTutorialStepFive();
    EXPECT_EQ(p->GetTutorialStep(), 5);
    EXPECT_TRUE(p->GetTutorialGameDone());
    tools->RateAppResetCount();
    EXPECT_EQ(p->GetRateAppRequestCount(), 0);
    tools->RateAppSetMenuLoadedCount(17);
    EXPECT_EQ(p->GetRateAppMenuLoadedCount(), 17);
    tools->OwnLessonResetCount();
    EXPECT_EQ(p->GetOwnLessonRequestCount(), 0);

    // The clock stands at 15:45 in Berlin. "Today" keeps that time of day, but three days ago
    // means the start of 7 June and not 72 hours back, which would be 15:45 on that day.
    const QDateTime threeDaysAgo(QDate(2025, 6, 7), QTime(0, 0), QTimeZone("Europe/Berlin"));
    tools->RateAppSetToday();
    EXPECT_EQ(p->GetRateAppRequestLastDate(), clock.LocalNow());
    tools->RateAppSetThreeDaysAgo();
    EXPECT_EQ(p->GetRateAppRequestLastDate(), threeDaysAgo);
    tools->OwnLessonRequestSetThreeDaysAgo();
    EXPECT_EQ(p->GetOwnLessonRequestLastDate(), threeDaysAgo);

    // Hearts are held between 0 and 3. The order matters: -4 follows a stored 2, so it must be
    // written as 0 and not ignored, and the last 0 has to replace a 3.
    for (const auto& [asked, stored] : std::vector<std::pair<int, int>>{{2, 2}, {-4, 0}, {9, 3}, {0, 0}}) {
        tools->SetHeartDebug(asked);
        EXPECT_EQ(p->GetHeart(), stored) << asked;
    }
}

TEST_F(DeveloperTools, AchievementSetUpsStopOneShortOfTheThreshold)
{
    ASSERT_EQ(xp->experiencePerLevel, 100);
    // Level L begins at (L - 1) * 100 points and the tool stops one point before it: threshold 5
    // gives 4 * 100 - 1 = 399, threshold 50 gives 4899. A negative index means no points, and one
    // past the end uses the last threshold.
    struct LevelCase {
        int index;
        int experience;
    };
    // levelRange 2, 5, 10, 15, 20, 30, 40, 50.
    for (const LevelCase c : {LevelCase{-1, 0}, {0, 99}, {1, 399}, {7, 4899}, {99, 4899}}) {
        SCOPED_TRACE(c.index);
        tools->DebugAchievementSetLevelIndex(c.index);
        EXPECT_EQ(xp->GetCurrentExperience(), c.experience);
        EXPECT_EQ(One("SELECT xp FROM stats_experience WHERE id = 0").toInt(), c.experience);
    }
    // A first level threshold of 1 would ask for -1 points: 0 instead.
    achievements->levelRange = {1, 5};
    // The loop left 4899 points, so the 0 below has to come from this call.
    tools->DebugAchievementSetLevelIndex(0);
    EXPECT_EQ(xp->GetCurrentExperience(), 0);
    EXPECT_EQ(One("SELECT xp FROM stats_experience WHERE id = 0"), "0");

    // crownRange 1, 5, 10, ...: T - 1 gold crowns on one lesson.
    tools->DebugAchievementSetCrownIndex(2);
    // Index 2 is threshold 10, hence 9 gold crowns.
    EXPECT_EQ(Rows(m->statsPath, "SELECT lesson_id, bronze, silver, gold FROM stats_lessons"),
              (std::vector<QStringList>{{"123456789", "0", "0", "9"}}));
    tools->DebugAchievementSetCrownIndex(-1);
    // A negative index still leaves the row, with no crowns in it.
    EXPECT_EQ(Rows(m->statsPath, "SELECT lesson_id, bronze, silver, gold FROM stats_lessons"),
              (std::vector<QStringList>{{"123456789", "0", "0", "0"}}));
    tools->DebugAchievementSetLessonIndex(99);
    // The lesson set-up uses another id and counts bronze, 500 - 1 = 499. The crown row is gone,
    // so the table is emptied before the new row goes in.
    EXPECT_EQ(Rows(m->statsPath, "SELECT lesson_id, bronze, silver, gold FROM stats_lessons"),
              (std::vector<QStringList>{{"123456788", "499", "0", "0"}}));

    // wordRange 10, 50, ...: threshold 50 leaves 49 learnt words and "wordsLearnt" 49.
    m->stats->StatsWordUpdate(60000, true);
    LogCapture log;
    tools->DebugAchievementSetWordIndex(1);
    // Word 60000, learnt just before, must be gone: only ids 0 to 48 remain.
    EXPECT_EQ(Count("stats_words"), 49);
    EXPECT_EQ(One("SELECT MIN(word_id) || '-' || MAX(word_id) FROM stats_words WHERE right = 1 AND wrong = 0 AND score = 1"),
              "0-48");
    EXPECT_EQ(m->prefs->GetWordsLearnt(), 49);
    EXPECT_EQ(m->stats->StatsGetTotalWordsLearnt(), 49);
    EXPECT_TRUE(log.Contains("dropped lesson stats table and added 49 words"));
    // The next new word learnt makes 50.
    m->stats->StatsWordUpdate(100, true);
    // Id 100 lies outside 0 to 48, so it adds a row and does not raise an existing one. FindRange
    // then answers index 1, which means a threshold counts as reached when the total equals it.
    EXPECT_EQ(m->stats->StatsGetTotalWordsLearnt(), 50);
    EXPECT_EQ(AchievementManager::FindRange(50, achievements->wordRange), 1);
    // The last threshold, 5000: 4,999 rows, written at once.
    tools->DebugAchievementSetWordIndex(99);
    EXPECT_EQ(Count("stats_words"), 4999);
    EXPECT_EQ(m->stats->StatsGetTotalWordsLearnt(), 4999);
    EXPECT_EQ(m->stats->StatsWordQueryByWordId(4998), StatisticsWord(4998, 1, 0, 1));
    tools->DebugAchievementSetWordIndex(-1);
    // For words a negative index leaves no row at all, unlike the crown set-up.
    EXPECT_EQ(Count("stats_words"), 0);
    EXPECT_EQ(m->prefs->GetWordsLearnt(), 0);
}

TEST_F(DeveloperTools, WordTestLogsTheFirstRows)
{
    m->stats->StatsWordUpdate(12, true);
    m->stats->StatsWordUpdate(12, false);
    m->stats->StatsWordUpdate(12, false);
    LogCapture log;
    tools->StatsWordTest();
    // Three answers to one word share a single row. One right and two wrong give a score of 1 - 2
    // = -1, so the score is not held at 0.
    EXPECT_TRUE(log.Contains("STATS TEST: id: 1, word_id: 12, right: 1, wrong: 2, score: -1")) << log.Lines().join('\n').toStdString();
}

TEST_F(DeveloperTools, TestLinksCarryTheirShareTexts)
{
    // A share text is the lesson name followed by its word ids, parted by commas. Cases 3 to 5
    // carry ids that are no valid numbers for a word, "190f" or a negative one, and case 7 has a
    // name made of digits. Cases 1 and 6 are checked further down.
    const std::vector<std::pair<int, QString>> cases = {
        {0, "mytest01,62123,62124,5649,11429,15393,1644,1389,66962,66911,49177,10625"},
        {2, "essen,190,3437,5754,11125,69770,47801,14634,18070,24683"},
        {3, "essen_broken,190f,3437,5754,11125,69770,47801,14634,18070,24683"},
        {4, "dsafds,76000,5754,11125,69770,47801,-14634,18070,24683"},
        {5, "dsafds,5754,11125,69770,47801,-14634,18070,24683"},
        {7, "123456,62123,62124,5649,11429,15393,1644,1389,66962,66911,49177,10625"},
    };
    for (const auto& [test, text] : cases) {
        SCOPED_TRACE(test);
        const QString link = StatisticsManagerHelper::TestLink(test);
        ASSERT_TRUE(link.startsWith(kAppLinkPrefix));
        EXPECT_EQ(Utility::Base64Decode(link.mid(kAppLinkPrefix.size())), text);
    }
    // The name and 20 word ids.
    EXPECT_EQ(Utility::Base64Decode(StatisticsManagerHelper::TestLink(1).mid(kAppLinkPrefix.size()))->split(',').size(), 21);
    // Case 6: its Base64 text lacks the final "=" and so does not decode.
    const QString code6 = StatisticsManagerHelper::TestLink(6).mid(kAppLinkPrefix.size());
    // Padded Base64 has a length divisible by four. Adding the one "=" makes the text readable,
    // which shows that nothing else is wrong with it.
    EXPECT_NE(code6.size() % 4, 0);
    EXPECT_FALSE(Utility::Base64Decode(code6).has_value());
    EXPECT_EQ(Utility::Base64Decode(code6 + "="), "d,sa,fd,s,5754,11125,69,770,47801,-14634,18,070,24683");

    LogCapture log;
    tools->DeepLinkUserLessonTest(8);
    EXPECT_TRUE(log.Contains("AddTestUserLesson() default"));
    EXPECT_TRUE(StatisticsManagerHelper::TestLink(-1).isEmpty());
}

// The test links through the real link import, on the shipped dictionary (the ids of the links
// are dictionary ids there): the normal, full and short lessons arrive, the broken ones fail.
TEST(DeveloperToolsLinks, TestLinksGoThroughTheLinkImport)
{
    Managers m(ShippedContentDb());
    m.InitStores();
    m.LoadCurriculum();
    m.db->everythingLoaded = true;
    m.screens.Register(QStringLiteral("MenuScreen"), [](Screen&) {});
    m.screens.LoadScreen(QStringLiteral("MenuScreen"));
    DeeplinkCollaborators lc;
    lc.db = m.db;
    lc.users = m.userLessons;
    lc.data = m.dc;
    lc.screens = &m.screens;
    auto* links = new ProcessDeepLinkManager(nullptr, lc);
    links->DontDestroyOnLoad();
    m.frames.Step();
    StatisticsManagerHelperCollaborators c;
    // Only the link manager is set, so this helper can serve for the link test alone.
    c.deepLinks = links;
    StatisticsManagerHelper tools(nullptr, c);
    using Kind = DeeplinkImportResult::Kind;
    const std::vector<std::pair<int, Kind>> cases = {
        {0, Kind::Success}, {1, Kind::Success}, {2, Kind::Success}, {3, Kind::Fail}, {5, Kind::Fail}, {6, Kind::Fail}};
    // Grows only on success, so the lesson count must run 1, 2, 3 and then stay at 3: a failed
    // link may not store anything.
    int stored = 0;
    for (const auto& [test, kind] : cases) {
        SCOPED_TRACE(test);
        LogCapture log;
        tools.DeepLinkUserLessonTest(test);
        // The import answers some frames later with a dialogue. The limit of 30 frames turns a
        // missing dialogue into a failed check and not an endless loop.
        for (int i = 0; i < 30 && links->OpenDialogues() == 0; ++i)
            m.frames.Step();
        ASSERT_EQ(links->OpenDialogues(), 1) << log.Lines().join('\n').toStdString();
        EXPECT_EQ(links->CurrentDialogue()->GetKind(), kind);
        stored += kind == Kind::Success ? 1 : 0;
        EXPECT_EQ(m.userLessons->GetUserLessonCount(), stored);
        m.frames.StepSeconds(0.3);
        ASSERT_TRUE(links->CurrentDialogue()->ConfirmButton()->Click());
        // The dialogue needs time to go away. If it were still open, the wait for the next link
        // would end at once and check the old result.
        m.frames.StepSeconds(0.4);
    }
    const QList<UserLesson> lessons = m.userLessons->GetAllUserLessons();
    ASSERT_EQ(lessons.size(), 3);
    EXPECT_EQ(lessons[0].name, "mytest01");
    EXPECT_EQ(lessons[0].lessonWords.size(), 11);
    EXPECT_EQ(lessons[1].lessonWords.size(), 20);
    EXPECT_EQ(lessons[2].name, "essen");
}
