// The round-over screen's view and the heart dialogues over a real round of the fixture content,
// offscreen at a phone and a desktop size: a gold round with a level-up and an achievement, a
// round left without a crown with the daily refill, and the round's spend and information
// dialogues. Every QML warning fails the test; screenshots are saved for each state.
#include "roundover_support.h"

#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <ostream>

namespace gv {
namespace {

// The name ends up in the test's name, in failure messages and in the screenshot's file name, so
// it has to be unique among the sizes.
struct Size {
    int width, height;
    const char* name;
};
// Failure messages name the size instead of printing its bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

// Adds a fixed clock and a QML window to the round fixture. A test first prepares and starts its
// round, then calls Show, and from there on moves time with Run or Key, so that the round and the
// view advance together.
class RoundOverView : public test::RoundOverRound, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override
    {
        RoundOverRound::SetUp();
        // The daily refill depends on the date; with the clock standing still a whole test plays
        // on one day.
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2027, 1, 10), QTime(9, 0), Qt::UTC));
        useClock = std::make_unique<ScopedClock>(clock.get());
    }
    // The order matters: warnings are read while the window still exists, then the view goes
    // before the objects it shows, and the scope goes before the clock it points to. A test that
    // failed before loading a view has no window, hence the check.
    void TearDown() override
    {
        if (qml) {
            EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
        }
        qml.reset();
        useClock.reset();
        RoundOverRound::TearDown();
    }

    // The view receives the pointers as they are at this moment, so the objects must exist before
    // the call. A failed load ends this method but not the test that called it.
    void Show()
    {
        const Size size = GetParam();
        qml = std::make_unique<test::QmlHarness>(QSize(size.width, size.height));
        ASSERT_TRUE(qml->Load(QUrl("qrc:/GenuvoTest/RoundOverHost.qml"),
                              {{"roundOver", QVariant::fromValue(roundOver)}, {"hearts", QVariant::fromValue(hearts)},
                               {"fader", QVariant::fromValue(fader)}, {"vfx", QVariant::fromValue(vfx)}}))
            << qml->WarningsText().toStdString();
        // Key presses and active focus need an active window.
        qml->Window()->requestActivate();
        Run(0.1);
    }
    // The seconds are the round's own time and not wall-clock time. After each frame the view gets
    // a chance to follow, and a longer settling at the end lets it catch up before anything is
    // checked.
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += m->frames.FrameTime()) {
            m->frames.Step();
            qml->Settle(1);
        }
        qml->Settle(30);
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(qml->Window(), key);
        Run(0.1);
    }
    QQuickItem* Item(const char* name) const { return qobject_cast<QQuickItem*>(qml->Find(name)); }
    // An item counts as hidden when a parent is invisible, but the opacity read is its own: a
    // parent faded to zero goes unnoticed here. A missing item counts as not shown.
    bool Shows(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item && item->isVisible() && item->opacity() > 0;
    }
    // The rectangle is taken in scene coordinates, so the position and scale of all parents count.
    // Touching the window's edge is still inside.
    void ExpectInside(const char* name) const
    {
        QQuickItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF window(0, 0, GetParam().width, GetParam().height);
        EXPECT_TRUE(window.contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                        << r.height() << " outside " << GetParam().name;
    }
    // Active focus is asked for, as an item can hold the focus within its scope without receiving
    // the keys.
    bool FocusOn(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item && item->hasActiveFocus();
    }
    // The size is part of the file name, otherwise the three runs of a test would overwrite each
    // other's pictures.
    QString Shot(const char* what)
    {
        EXPECT_TRUE(qml->WaitForStill()) << what << ": the views' own pop-ins run on the wall clock and end";
        return qml->SaveScreenshot(QStringLiteral("roundover_%1_%2.png").arg(GetParam().name, what));
    }

    // Members are destroyed in reverse order, so here too the view goes first, then the scope,
    // then the clock.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScopedClock> useClock;
    std::unique_ptr<test::QmlHarness> qml;
};

TEST_P(RoundOverView, GoldRoundWithLevelUpAndAchievement)
{
    // 180 plus the crown's 50 passes 200, so the bar goes through a level-up while the view is
    // showing it.
    xp->SetExperienceDebug(180);
    xp->crownRewardAmounts = {50, 50, 50};
    achievements->lessonRange = {1, 5, 10, 25, 50, 100, 250, 500};
    // With hearts left, the heart button opens the count dialogue further down; with none it would
    // offer the refill.
    m->prefs->SetHeart(2);
    ASSERT_TRUE(SetupLesson(105)); // a next lesson follows
    StartRound();
    Show();
    PlayToEnd();
    ASSERT_EQ(roundOver->Grade(), 2);
    Run(0.3);
    EXPECT_TRUE(Shows("roundOverPanel"));
    EXPECT_TRUE(FocusOn("nextLessonButton")) << "the focus starts on the next lesson";
    Run(1.2); // the bar runs
    Shot("gold_bar");
    // The badge appears when the timeline gets to it, after the bar, so the test waits for it,
    // with a limit, instead of assuming a fixed time.
    for (int i = 0; i < 400 && !roundOver->AchievementChild()->IsActive(); ++i)
        Run(1.0 / 60.0);
    ASSERT_TRUE(roundOver->AchievementChild()->IsActive());
    Run(0.5);
    Shot("gold_badge_flying");
    Run(3.0);
    EXPECT_TRUE(Shows("achievementBadge"));
    EXPECT_EQ(roundOver->TitleText()->Text(), "1 Runde gespielt");
    // These controls must fit at every size, the tightest being the 340 x 640 window.
    for (const char* name : {"roundOverCrown", "experienceBar", "nextLessonButton", "playAgainButton",
                             "roundOverMenuButton", "roundOverHeart"})
        ExpectInside(name);
    Shot("gold_end");

    // The heart count dialogue from the full heart, closed with Escape.
    QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier,
                      Item("roundOverHeart")->mapToScene(QPointF(20, 20)).toPoint());
    Run(0.4);
    ASSERT_TRUE(roundOver->CountDialogue()->IsOpen());
    EXPECT_TRUE(Shows("heartCountDialogue"));
    Shot("heart_count");
    Key(Qt::Key_Escape);
    Run(0.3);
    EXPECT_FALSE(roundOver->CountDialogue()->IsOpen());

    // Enter takes the focused way on: the next lesson.
    EXPECT_TRUE(FocusOn("roundOverHeart")) << "the focus went back to the heart";
    // The heart is the last stop of the Tab order, so one more Tab comes round to the next lesson.
    Key(Qt::Key_Tab);
    EXPECT_TRUE(FocusOn("nextLessonButton"));
    // Warnings are checked here because they are cleared below, after which TearDown would no
    // longer see them.
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
    m->loadedScreens.clear();
    // The key is sent directly and not through Key, which would go on running frames after the
    // screen change.
    QTest::keyClick(qml->Window(), Qt::Key_Return);
    EXPECT_EQ(m->loadedScreens, QStringList{"Game"});
    // The screen change ends the round's objects under this test's view, which then reads
    // nulls: not the view's warnings.
    qml->ClearWarnings();
}

TEST_P(RoundOverView, NoCrownAndTheDailyRefill)
{
    // Without hearts the button shows its empty face, which leads to the refill.
    m->prefs->SetHeart(0);
    // This lesson has no next one, so the way on that takes the first focus is playing again.
    SetupTenWords();
    StartRound();
    Show();
    TapRight();
    Next();
    TapWrong();
    game->EndRoundFromMenu();
    // Time enough for the screen to settle; without a crown there is no gain for the bar to show.
    Run(2.5);
    EXPECT_EQ(roundOver->Grade(), -1);
    EXPECT_TRUE(FocusOn("playAgainButton")) << "no next lesson: the focus starts on again";
    ExpectInside("playAgainButton");
    Shot("no_crown");

    Key(Qt::Key_Tab); // menu
    Key(Qt::Key_Tab); // the heart
    EXPECT_TRUE(FocusOn("roundOverHeart"));
    Key(Qt::Key_Return);
    Run(0.4);
    ASSERT_TRUE(roundOver->RefillDialogue()->IsOpen());
    EXPECT_TRUE(Shows("heartRefillDialogue"));
    Shot("refill_offer");
    Key(Qt::Key_Return); // the focused refill button
    Run(0.5);
    EXPECT_EQ(m->prefs->GetHeart(), 3);
    EXPECT_TRUE(roundOver->HeartButtonFull()->IsActive());
    Shot("refilled");

    // Today's refill is used: the dialogue says when the next one comes.
    m->prefs->SetHeart(0);
    // Called directly, so the dialogue opens although the clock still stands on the day of the
    // refill. It then shows its text with the button inactive.
    roundOver->GetHeartDialogueOpen();
    Run(0.4);
    EXPECT_FALSE(roundOver->RefillDialogue()->RefillButton()->IsActive());
    Shot("refill_tomorrow");
    Key(Qt::Key_Escape);
    Run(0.3);
    EXPECT_FALSE(roundOver->RefillDialogue()->IsOpen());
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
    m->loadedScreens.clear();
    // The first Escape closed the dialogue, so this one reaches the screen itself.
    QTest::keyClick(qml->Window(), Qt::Key_Escape);
    EXPECT_EQ(m->loadedScreens, QStringList{"MenuScreen"}) << "Escape returns to the menu";
    qml->ClearWarnings(); // the screen change (see above)
}

TEST_P(RoundOverView, TheRoundsHeartDialogues)
{
    m->prefs->SetHeart(3);
    SetupTenWords();
    StartRound();
    Show();
    // Spending a heart needs a mistake to take back, so the round starts with a wrong answer.
    TapWrong();
    Run(0.2);
    EXPECT_TRUE(Shows("heartControl"));
    QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier,
                      Item("heartControl")->mapToScene(QPointF(20, 20)).toPoint());
    Run(0.4);
    ASSERT_TRUE(hearts->Spend()->IsOpen());
    EXPECT_TRUE(Shows("spendHeartDialogue"));
    Shot("spend");
    Key(Qt::Key_Return); // the focused confirm
    // The heart takes back the wrong answer: the count of mistakes falls from 1 to 0 and the
    // hearts from 3 to 2.
    EXPECT_EQ(game->playerWrong, 0);
    EXPECT_EQ(m->prefs->GetHeart(), 2);
    Run(0.4);
    Shot("spent");
    // Opened by a direct call, to see the text for the two hearts that remain.
    hearts->HeartInfoDialogueOpen();
    Run(0.4);
    ASSERT_TRUE(hearts->Info()->IsOpen());
    EXPECT_EQ(hearts->Info()->HeartText()->Text(), "Du hast noch zwei Herzen!");
    Shot("info_disabled");
    Key(Qt::Key_Escape);
    Run(0.3);
    EXPECT_FALSE(hearts->Info()->IsOpen());
}

TEST_P(RoundOverView, MenuHeartBadgesAndTheAchievementDialogue)
{
    // The ranges are set before the badges are built on them. Badges 0 to 2 stand for levels 2, 5
    // and 10, badges 3 to 5 for 10, 50 and 100 words.
    achievements->levelRange = {2, 5, 10, 15, 20, 30, 40, 50};
    achievements->wordRange = {10, 50, 100, 250, 500, 1000, 2500, 5000};
    xp->SetExperienceDebug(350); // level 4
    m->prefs->SetWordsLearnt(30);
    m->prefs->SetHeart(0);
    // No round is started here, so the test creates the fader and the effects itself and loads its
    // own host instead of calling Show.
    fader = new FullscreenFaderHelper();
    vfx = new VFX_Container();
    auto* menu = new MenuHearts(nullptr, {m->prefs, audio, fader});
    auto* popup = new AchievementPopup(nullptr, achievements, fader);
    QList<AchievementProfileChild*> badges;
    for (int i = 0; i < 3; ++i)
        badges << new AchievementProfileChild(nullptr, AchievementType::level, i, true, achievements);
    for (int i = 0; i < 3; ++i)
        badges << new AchievementProfileChild(nullptr, AchievementType::words, i, true, achievements);
    // One dialogue serves all six badges; each one asks it to open with its own achievement.
    for (AchievementProfileChild* b : badges)
        QObject::connect(b, &AchievementProfileChild::popupRequested, popup, &AchievementPopup::Open);
    m->frames.Step();
    const Size size = GetParam();
    qml = std::make_unique<test::QmlHarness>(QSize(size.width, size.height));
    ASSERT_TRUE(qml->Load(QUrl("qrc:/GenuvoTest/MenuHeartHost.qml"),
                          {{"hearts", QVariant::fromValue(menu)},
                           {"badges", QVariant::fromValue(QList<QObject*>(badges.begin(), badges.end()))},
                           {"popup", QVariant::fromValue(popup)}, {"fader", QVariant::fromValue(fader)},
                           {"vfx", QVariant::fromValue(vfx)}}))
        << qml->WarningsText().toStdString();
    Run(0.2);
    EXPECT_TRUE(badges[0]->Claimed());
    EXPECT_FALSE(badges[2]->Claimed()); // level 10: 4 of 5..10
    // Progress counts from the threshold before, not from zero: (30 - 10) / (50 - 10) = 0.5, where
    // 30 / 50 would give 0.6.
    EXPECT_NEAR(badges[4]->Fraction(), 0.5f, 1e-5); // 30 words: 10..50
    Shot("menu_badges");

    QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier,
                      Item("badge4")->mapToScene(QPointF(30, 30)).toPoint());
    Run(0.7);
    ASSERT_TRUE(popup->IsOpen());
    // Badge 4 is the second word threshold, 50. The dialogue names that goal although only 30
    // words are learnt.
    EXPECT_EQ(popup->TitleText()->Text(), "50 Wörter gelernt");
    EXPECT_EQ(fader->SortOrder(), 8);
    Shot("achievement_popup");
    Key(Qt::Key_Escape);
    Run(0.7);
    EXPECT_FALSE(popup->IsOpen());

    QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier,
                      Item("menuHeart")->mapToScene(QPointF(20, 20)).toPoint());
    Run(0.4);
    // No hearts are left, so the menu's heart opens the refill directly.
    ASSERT_TRUE(menu->Refill()->IsOpen());
    Key(Qt::Key_Return); // refill, the focused button
    Run(0.4);
    EXPECT_EQ(m->prefs->GetHeart(), 3);
    EXPECT_TRUE(menu->HeartFull()->IsActive());
    Shot("menu_refilled");
}

// Each size runs every test of the suite once. The name is used as the test's suffix, which allows
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundOverView,
                         ::testing::Values(Size{390, 844, "phone"}, Size{340, 640, "small"}, Size{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
