// Experience: levels and bar progress, the reward falloff with its rounding, and the write-through
// of gains to the user database.
#include "content/content_fixture.h"
#include "content/databasemanager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"

#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

TEST(Experience, LevelsAndProgress)
{
    struct Case {
        int xp;
        int level;
        float progress;
    };
    const Case cases[] = {{0, 1, 0.0f}, {99, 1, 0.99f}, {100, 2, 0.0f}, {250, 3, 0.5f}, {1000, 11, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(StatisticsExperienceHelper::LevelFor(c.xp, 100), c.level) << c.xp;
        EXPECT_NEAR(StatisticsExperienceHelper::LevelProgressFor(c.xp, 100), c.progress, 1e-6) << c.xp;
    }
    // A misconfigured level size never divides by zero.
    EXPECT_EQ(StatisticsExperienceHelper::LevelFor(50, 0), 1);
}

TEST(Experience, FalloffHalvesRewardsBetweenFiveAndTwentyFiveLevels)
{
    Engine engine;
    auto* helper = new StatisticsExperienceHelper();
    helper->experiencePerLevel = 100;
    struct Case {
        int xp;
        int amount;
        int worth;
    };
    const Case cases[] = {
        {0, 10, 10},    {500, 10, 10},  // full worth up to 5 levels' worth
        {1500, 10, 8},  // 7.5 rounds to the even 8
        {1500, 25, 19}, // 18.75
        {2500, 10, 5},  {9000, 10, 5},
        {2500, 5, 2},   // 2.5 rounds to the even 2
        {1000, 20, 18}, // t = 0.25: 17.5 -> 18
    };
    for (const Case& c : cases) {
        helper->currentExperience = c.xp;
        EXPECT_EQ(helper->ExperienceFalloff(c.amount), c.worth) << c.xp << " " << c.amount;
    }
    engine.DestroyAllObjects();
}

TEST(Experience, GainsAreWrittenThroughAndLoadedAtStart)
{
    Log::SetStderrEnabled(false);
    TempDataFolder folder;
    Engine engine;
    SteppedDriver frames(engine, 0.1);
    auto* db = new DatabaseManager();
    db->SetActive(false); // only the reader and the flags; its loading sequence does not run
    auto* stats = new StatisticsManager();
    auto* helper = new StatisticsExperienceHelper();
    helper->experiencePerLevel = 100;
    helper->crownRewardAmounts = {10, 15, 25};
    stats->StartRoutine(stats->InitAllTables());
    frames.Step(6);
    ASSERT_TRUE(db->statsInit);

    helper->SetExperienceDebug(1500);
    helper->AddCrownExperience(2); // 25 at r = 15 -> 19
    EXPECT_EQ(helper->GetCurrentExperience(), 1519);
    EXPECT_EQ(stats->StatsExperienceQuery(), 1519);
    // No crown, or a grade past the reward list: nothing is added and nothing changes.
    int changes = 0;
    QObject::connect(helper, &StatisticsExperienceHelper::experienceChanged, [&changes] { ++changes; });
    for (int quality : {-1, 3, 4, INT32_MAX}) {
        helper->AddCrownExperience(quality);
        EXPECT_EQ(helper->GetCurrentExperience(), 1519) << quality;
        EXPECT_EQ(stats->StatsExperienceQuery(), 1519) << quality;
    }
    EXPECT_EQ(changes, 0);

    helper->SetExperienceDebug(0);
    helper->AddTutorialExperience();
    EXPECT_EQ(helper->GetCurrentExperience(), 110);
    EXPECT_EQ(helper->GetLevel(), 2);
    helper->AddExperience(7);
    EXPECT_EQ(stats->StatsExperienceQuery(), 117);

    // The next start reads the stored total.
    helper->currentExperience = 0;
    helper->InitExperience();
    EXPECT_EQ(helper->GetCurrentExperience(), 117);

    // A failed write is logged; the shown total runs ahead until the next start.
    stats->connectionString.clear();
    LogCapture log;
    helper->AddExperience(3);
    EXPECT_EQ(helper->GetCurrentExperience(), 120);
    EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("Database Command Failed (adding experience) ")));
    engine.DestroyAllObjects();
}
