// The menu's two prompts (rate the app, build an own lesson) over the real menu on the fixture
// content: when a prompt is due (tutorial, counters, cool-down days on a fixed clock, menu loads),
// the wait behind an important dialogue, one pending showing that the menu's going cancels without
// counting, the order of the two on a menu load, turning them off and the project page.
#include "../menu/menu_support.h"

#include "content/onsceneload.h"
#include "engagement/ownlessonrequestmanager.h"
#include "engagement/rateappmanager.h"
#include "engagement/tutorialmanager.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "settings/playerprefsservice.h"

#include <QFile>

namespace gv::test {
namespace {

const QDateTime kNow(QDate(2024, 3, 10), QTime(0, 1), Qt::UTC);

class Prompts : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = f.Open();
        prefs = f.m->prefs;
        prefs->SetTutorialStep(TutorialManager::completedStep);
        rate = new RateAppManager(nullptr, {prefs, f.audio});
        ownLesson = new OwnLessonRequestManager(nullptr, {prefs, f.audio});
        for (MenuPrompt* p : {static_cast<MenuPrompt*>(rate), static_cast<MenuPrompt*>(ownLesson)}) {
            p->AttachMenu(menu);
            QObject::connect(p, &MenuPrompt::shown, [this, p] { ++(p == rate ? rateShown : ownShown); });
        }
    }
    void TearDown() override
    {
        rate->Destroy();
        ownLesson->Destroy();
        f.m->frames.Step();
    }
    // Every rule of the rating prompt met at kNow: 8 days since the last showing, 5 loads.
    void MakeRateDue()
    {
        prefs->SetRateAppRequestCount(0);
        prefs->SetRateAppRequestDate(kNow.addDays(-8));
        prefs->SetRateAppMenuLoadedCount(rate->menuSceneLoadsBeforeOffer);
    }
    void MakeOwnLessonDue()
    {
        prefs->SetOwnLessonRequestCount(0);
        prefs->SetOwnLessonRequestDate(kNow.addDays(-8));
        prefs->SetOwnLessonMenuLoadedCount(ownLesson->menuSceneLoadsBeforeOffer);
    }

    MenuFixture f;
    FakeClock clock{kNow};
    ScopedClock useClock{&clock};
    MenuScreenController* menu = nullptr;
    PlayerPrefsService* prefs = nullptr;
    RateAppManager* rate = nullptr;
    OwnLessonRequestManager* ownLesson = nullptr;
    int rateShown = 0;
    int ownShown = 0;
};

// Each rule on its own decides; the edges are the ones that matter (the last allowed count, the
// calendar day boundary at midnight, the last missing load, the tutorial's last step).
TEST_F(Prompts, ARatingIsDueOnlyWhenEveryRuleIsMet)
{
    struct Case {
        const char* name;
        int tutorialStep;
        int count;
        QDateTime lastShown;
        int loads;
        int cooldownDays;
        bool due;
    };
    const QDateTime yesterdayLate(QDate(2024, 3, 9), QTime(23, 59), Qt::UTC);
    const Case cases[] = {
        {"every rule met", 9999, 0, kNow.addDays(-8), 5, 7, true},
        {"tutorial at its first step", 0, 0, kNow.addDays(-8), 5, 7, false},
        {"tutorial at its last step", 9, 0, kNow.addDays(-8), 5, 7, false},
        {"shown the most times", 9999, 3, kNow.addDays(-8), 5, 7, false},
        {"one showing left", 9999, 2, kNow.addDays(-8), 5, 7, true},
        {"turned off", 9999, 9999, kNow.addDays(-8), 5, 7, false},
        {"23:59 yesterday is one day at 00:01", 9999, 0, yesterdayLate, 5, 1, true},
        {"23:59 yesterday is not two days", 9999, 0, yesterdayLate, 5, 2, false},
        {"seven days exactly", 9999, 0, kNow.addDays(-7), 5, 7, true},
        {"six days", 9999, 0, kNow.addDays(-6), 5, 7, false},
        {"one menu load short", 9999, 0, kNow.addDays(-8), 4, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->SetTutorialStep(c.tutorialStep);
        prefs->SetRateAppRequestCount(c.count);
        prefs->SetRateAppRequestDate(c.lastShown);
        prefs->SetRateAppMenuLoadedCount(c.loads);
        rate->requestCooldownDays = c.cooldownDays;
        EXPECT_EQ(rate->CheckShowRateApp(), c.due);
        EXPECT_EQ(rate->Pending(), c.due);
        rate->CancelPending();
    }
    EXPECT_EQ(rateShown, 0);
    EXPECT_EQ(prefs->GetRateAppRequestCount(), 0) << "a cancelled showing counts nothing";
}

// The very first check stores "now" as the last showing: a fresh install waits the cool-down.
TEST_F(Prompts, TheFirstCheckStartsTheCoolDown)
{
    prefs->ClearAll();
    prefs->SetTutorialStep(TutorialManager::completedStep);
    prefs->SetRateAppMenuLoadedCount(50);
    EXPECT_FALSE(rate->CheckShowRateApp());
    EXPECT_EQ(prefs->GetRateAppRequestLastDate(), kNow);
    clock.AdvanceDays(rate->requestCooldownDays - 1);
    EXPECT_FALSE(rate->CheckShowRateApp());
    clock.AdvanceDays(1);
    EXPECT_TRUE(rate->CheckShowRateApp());
}

// A due prompt opens after its delay and counts then: +1 showing, today's date, no loads.
// While an important dialogue is open it keeps waiting, and shows once that has closed.
TEST_F(Prompts, ADuePromptWaitsForTheImportantDialogueAndCountsWhenItOpens)
{
    MakeOwnLessonDue();
    clock.AdvanceSeconds(3600);
    menu->importantPopupOpen = true;
    ASSERT_TRUE(ownLesson->CheckShowOwnLesson());
    f.RunFor(ownLesson->showDialogueDelay * 4);
    EXPECT_EQ(ownShown, 0);
    EXPECT_EQ(prefs->GetOwnLessonRequestCount(), 0);
    EXPECT_TRUE(ownLesson->Pending());
    menu->importantPopupOpen = false;
    f.RunFor(ownLesson->showDialogueDelay + 0.1);
    EXPECT_EQ(ownShown, 1);
    EXPECT_FALSE(ownLesson->Pending());
    EXPECT_EQ(prefs->GetOwnLessonRequestCount(), 1);
    EXPECT_EQ(prefs->GetOwnLessonRequestLastDate(), kNow.addSecs(3600));
    EXPECT_EQ(prefs->GetOwnLessonMenuLoadedCount(), 0);
}

// Menu -> round -> menu within the delay: the first menu's showing ends without counting when
// the menu goes, a second check while one is pending adds none, the new menu shows it once.
TEST_F(Prompts, MenuRoundMenuWithinTheDelayGivesOnePrompt)
{
    MakeRateDue();
    ASSERT_TRUE(rate->CheckShowRateApp());
    EXPECT_TRUE(rate->CheckShowRateApp()) << "the pending one is kept, no second is started";
    f.RunFor(rate->showDialogueDelay / 2);
    f.Close(); // the menu goes
    EXPECT_FALSE(rate->Pending());
    f.RunFor(rate->showDialogueDelay * 2);
    EXPECT_EQ(rateShown, 0);
    EXPECT_EQ(prefs->GetRateAppRequestCount(), 0);

    menu = f.Open();
    rate->AttachMenu(menu);
    ASSERT_TRUE(rate->CheckShowRateApp());
    f.RunFor(rate->showDialogueDelay / 2);
    EXPECT_TRUE(rate->CheckShowRateApp());
    f.RunFor(rate->showDialogueDelay * 3);
    EXPECT_EQ(rateShown, 1);
    EXPECT_EQ(prefs->GetRateAppRequestCount(), 1);
}

// On a menu load: the rating prompt first, the own-lesson prompt only when the rating did not
// start; then both load counters grow. An unfinished tutorial keeps both away, read from the
// stored step even before the tutorial has looked at this menu.
TEST_F(Prompts, AMenuLoadChecksTheRatingFirstAndNeverDuringTheTutorial)
{
    OnSceneLoad onLoad;
    MakeRateDue();
    MakeOwnLessonDue();
    onLoad.OnLevelFinishedLoading(OnSceneLoad::menuScreenName, ScreenManager::LoadMode::Single);
    EXPECT_TRUE(rate->Pending());
    EXPECT_FALSE(ownLesson->Pending());
    EXPECT_EQ(prefs->GetRateAppMenuLoadedCount(), rate->menuSceneLoadsBeforeOffer + 1);
    EXPECT_EQ(prefs->GetOwnLessonMenuLoadedCount(), ownLesson->menuSceneLoadsBeforeOffer + 1);
    rate->CancelPending();

    prefs->SetRateAppRequestCount(MenuPrompt::turnedOffCount);
    onLoad.OnLevelFinishedLoading(OnSceneLoad::menuScreenName, ScreenManager::LoadMode::Single);
    EXPECT_FALSE(rate->Pending());
    EXPECT_TRUE(ownLesson->Pending());
    ownLesson->CancelPending();

    MakeRateDue();
    prefs->SetTutorialStep(0);
    onLoad.OnLevelFinishedLoading(OnSceneLoad::menuScreenName, ScreenManager::LoadMode::Single);
    EXPECT_FALSE(rate->Pending());
    EXPECT_FALSE(ownLesson->Pending());
    f.RunFor(rate->showDialogueDelay * 2);
    EXPECT_EQ(rateShown + ownShown, 0);
}

// Turning an offer off stores 9999 (the own-lesson one only while its count is not above the
// maximum); the menu's signals reach the managers. Accepting the rating opens the project page.
TEST_F(Prompts, TurningOffersOffAndRatingOnTheProjectPage)
{
    MakeRateDue();
    emit menu->rateAppOfferDisabled();
    EXPECT_EQ(prefs->GetRateAppRequestCount(), MenuPrompt::turnedOffCount);
    EXPECT_FALSE(rate->CheckShowRateApp());

    prefs->SetOwnLessonRequestCount(1);
    emit menu->ownLessonOfferDisabled();
    EXPECT_EQ(prefs->GetOwnLessonRequestCount(), MenuPrompt::turnedOffCount);
    prefs->SetOwnLessonRequestCount(ownLesson->maxRequests + 1);
    ownLesson->OwnLessonDisableOffer();
    EXPECT_EQ(prefs->GetOwnLessonRequestCount(), ownLesson->maxRequests + 1);

    RecordingUrlOpener urls;
    ScopedUrlOpener useUrls(&urls);
    emit menu->rateAppAccepted();
    ASSERT_EQ(urls.Opened().size(), 1);
    EXPECT_EQ(urls.Opened().first(), QUrl(QString::fromLatin1(RateAppManager::defaultProjectPage)));
    rate->projectPage = QStringLiteral("https://example.org/genuvo");
    EXPECT_TRUE(rate->OpenProjectPage());
    EXPECT_EQ(urls.Opened().last(), QUrl(QStringLiteral("https://example.org/genuvo")));
    // The README names the same page for feedback.
    QFile readme(qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR") + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(readme.readAll().contains(RateAppManager::defaultProjectPage));
}

} // namespace
} // namespace gv::test
