// Achievements (bands, texts, checks, badges) and hearts (the round's control and its dialogues,
// the menu's heart, the daily refill with a clock double).
#include "roundover_support.h"

#include "platform/preferencestore.h"

#include <QSignalSpy>

using namespace gv;
using gv::test::RoundOverRound;

namespace {

// Small thresholds that a test can reach, used in place of the fixture's, which start at 1000. A
// band is an index into this list.
const QList<int> kTest{1, 5, 10, 25, 50, 100, 250, 500};

// --- Achievements ---

TEST(Achievements, FindRangeBands)
{
    struct Case {
        int value;
        int band;
    };
    // The band is the index of the last threshold that is not above the value: 9 lies between 5
    // and 10 and gives 1, while 10 gives 2. Values under the first threshold give -1, and those
    // past the last one stay in band 7.
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{4, 0}, Case{9, 1}, Case{10, 2}, Case{499, 6}, Case{500, 7},
                          Case{10000, 7}, Case{-5, -1}})
        EXPECT_EQ(AchievementManager::FindRange(c.value, kTest), c.band) << c.value;
    EXPECT_EQ(AchievementManager::FindRange(3, {}), -1) << "no thresholds, no band";
    EXPECT_EQ(AchievementManager::FindRange(30, {1, 5, 10}), 2) << "a short range uses what it has";
}

TEST(Achievements, TextsOfEveryType)
{
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::none, 3), "None");
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::level, 5), "Level 5 erreicht");
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::crowns, 25), "25 Goldkronen erhalten");
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::lessons, 10), "10 Runden gespielt");
    // One of a kind in the singular.
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::lessons, 1), "1 Runde gespielt");
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::crowns, 1), "1 Goldkrone erhalten");
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::words, 1), "1 Wort gelernt");
    EXPECT_EQ(AchievementManager::GetAchievementText(AchievementType::words, 100), "100 Wörter gelernt");
    // A number that is no known type still gives a text.
    EXPECT_EQ(AchievementManager::GetAchievementText(9, 1), "default");
}

TEST_F(RoundOverRound, ChecksCompareTheBandsBeforeAndAfterTheRound)
{
    // Only lessons and crowns get reachable thresholds. Level and words keep the far ones, so
    // their checks below must return -1, which means no new band.
    achievements->lessonRange = kTest;
    achievements->crownRange = kTest;
    m->prefs->SetGoldCrownsRecieved(4);
    achievements->UpdateCrownStats();
    // Takes the counts the later checks compare with, so it has to run after the 4 crowns are set
    // and before the fifth is added.
    achievements->BeforeGameSetAll();
    EXPECT_EQ(achievements->crownsBeforeGame, 4);
    EXPECT_EQ(achievements->lessonsBeforeGame, 0);
    EXPECT_EQ(achievements->AfterGameCheckLessons(-1), -1) << "a round left early counts for nothing";
    // The argument is the round's grade. The finished round raises the lessons from 0 to 1, so the
    // band goes from -1 to 0 and the new band is returned.
    EXPECT_EQ(achievements->AfterGameCheckLessons(0), 0) << "a first round with any crown";
    m->prefs->AddGoldCrownsRecieved(1); // a gold round: 4 -> 5
    // 4 crowns lie in band 0 and 5 in band 1, so the fifth crown reaches a new band.
    EXPECT_EQ(achievements->AfterGameCheckCrowns(), 1);
    EXPECT_EQ(achievements->AfterGameCheckLevel(), -1);
    EXPECT_EQ(achievements->AfterGameCheckWords(), -1);
    // Written directly in place of playing nine rounds: 9 is in band 1, and the round just played
    // makes it 10, band 2.
    achievements->lessonsBeforeGame = 9;
    EXPECT_EQ(achievements->AfterGameCheckLessons(0), 2) << "the tenth round, bronze";
}

TEST_F(RoundOverRound, BadgeFractionsColoursAndGuards)
{
    achievements->wordRange = kTest;
    struct Case {
        int index;
        QList<int> range;
        int measure;
        float fraction;
    };
    // The fraction runs from the previous threshold to the badge's own, and from 0 for the first
    // badge. Index 3 with 15 words: (15 - 10) / (25 - 10) = 5/15. Index 0 with 4 of 10 gives 0.4,
    // and 12 of 10 is capped at 1. Where both ends are equal there is no span to divide by: the
    // result is 1 once the threshold is reached and 0 before.
    for (const Case& c : {Case{0, {10, 20, 30, 40, 50, 60, 70, 80}, 4, 0.4f}, Case{0, {10, 20, 30, 40, 50, 60, 70, 80}, 12, 1.0f},
                          Case{3, {1, 5, 10, 25, 50, 100, 250, 500}, 15, 5.0f / 15.0f},
                          Case{1, {5, 5, 10, 25, 50, 100, 250, 500}, 5, 1.0f},   // equal thresholds
                          Case{1, {5, 5, 10, 25, 50, 100, 250, 500}, 4, 0.0f},
                          Case{0, {0, 5, 10, 25, 50, 100, 250, 500}, 0, 1.0f}}) { // first threshold 0
        SCOPED_TRACE(c.index);
        // Range and word count are set before the badge is made and started, since each case needs
        // a badge that reads its own values.
        achievements->wordRange = c.range;
        m->prefs->SetWordsLearnt(c.measure);
        auto* badge = new AchievementProfileChild(nullptr, AchievementType::words, c.index, true, achievements);
        m->frames.Step(); // starts
        EXPECT_NEAR(badge->Fraction(), c.fraction, 1e-5);
        EXPECT_NEAR(badge->Bar()->FillAmount(), c.fraction, 1e-5);
        // A badge counts as claimed exactly when its bar is full, and ring and icon take their
        // colours from that.
        const bool claimed = c.fraction >= 1.0f;
        EXPECT_EQ(badge->Claimed(), claimed);
        EXPECT_EQ(badge->Ring()->Color(), claimed ? achievements->ringColorClaimed : achievements->ringColorDisabled);
        EXPECT_EQ(badge->Icon()->Color(), claimed ? achievements->iconImageColorClaimed : achievements->iconImageColorDisabled);
        // The title names the threshold of the badge, not the learner's present count.
        EXPECT_EQ(badge->PopupTitleText(), AchievementManager::GetAchievementText(AchievementType::words, c.range[c.index]));
        badge->Destroy();
    }
}

TEST_F(RoundOverRound, LevelBadgeReadsTheLevelItselfAndTapsOpenThePopup)
{
    achievements->levelRange = {2, 5, 10, 15, 20, 30, 40, 50};
    // At 100 points a level and starting from level 1, 350 points are three full levels, hence
    // level 4. The badge for level 5 starts at the threshold before it, 2, so it is (4 - 2) / (5 -
    // 2) = 2/3 full.
    xp->SetExperienceDebug(350); // level 4
    auto* badge = new AchievementProfileChild(nullptr, AchievementType::level, 1, true, achievements);
    QSignalSpy popup(badge, &AchievementProfileChild::popupRequested);
    m->frames.Step();
    EXPECT_NEAR(badge->Fraction(), 2.0f / 3.0f, 1e-5);
    EXPECT_TRUE(badge->Icon()->Source().endsWith("badge-level.svg"));
    // A tap only emits popupRequested with the title as its first argument. The dialogue is set up
    // separately at the end of this test.
    ASSERT_TRUE(badge->Button()->Click());
    ASSERT_EQ(popup.size(), 1);
    EXPECT_EQ(popup[0][0].toString(), "Level 5 erreicht");

    auto* still = new AchievementProfileChild(nullptr, AchievementType::crowns, 0, false, achievements);
    m->frames.Step();
    EXPECT_FALSE(still->Button()->Click()) << "a badge that is not clickable takes no taps";

    auto* dialogue = new AchievementPopup(nullptr, achievements);
    // The fraction comes from the caller; 1.0 makes the badge inside the dialogue a claimed one.
    dialogue->Setup("5 Goldkronen erhalten", 1.0f, AchievementType::crowns);
    EXPECT_EQ(dialogue->TitleText()->Text(), "5 Goldkronen erhalten");
    EXPECT_TRUE(dialogue->Child()->Claimed());
    EXPECT_TRUE(dialogue->Child()->Icon()->Source().endsWith("badge-crown.svg"));
}

// --- Hearts in a round ---

TEST_F(RoundOverRound, FreshInstallHasNoHeartsAndTheTutorialRoundSetsThree)
{
    EXPECT_EQ(m->prefs->GetHeart(), 0);
    // Has to be set before StartRound, which builds the hearts control that hands out the three
    // hearts.
    m->prefs->SetTutorialGameDone(false);
    SetupTenWords();
    StartRound();
    EXPECT_EQ(m->prefs->GetHeart(), 3);
    // Face numbers as these tests use them: 0 is the empty heart, 1 the full one and 2 the one
    // disabled for the rest of the round.
    EXPECT_EQ(hearts->Face(), 1);
    EXPECT_TRUE(hearts->HeartFull()->IsActive());
    EXPECT_EQ(game->HeartCountText()->Text(), "3");
}

TEST_F(RoundOverRound, SpendingAHeartTakesBackOneWrongAnswer)
{
    m->prefs->SetHeart(3);
    SetupTenWords();
    StartRound();
    // The first word gets a wrong and then the right answer, the second a wrong one, so there are
    // two mistakes of which a heart can take back one.
    TapWrong();
    TapRight();
    Next();
    TapWrong();
    EXPECT_EQ(game->playerWrong, 2);
    ASSERT_TRUE(game->HeartButton()->Click());
    SpendHeart* spend = hearts->Spend();
    ASSERT_TRUE(spend->IsOpen());
    EXPECT_FALSE(game->ClockRunning()) << "the clock stands under the dialogue";
    EXPECT_EQ(fader->SortOrder(), 1);
    EXPECT_EQ(spend->HeartText()->Text(), "Du hast drei Herzen!");
    m->frames.Step(20);
    ASSERT_TRUE(spend->ConfirmButton()->Click());
    EXPECT_FALSE(spend->IsOpen());
    // One confirmation moves three things together: mistakes 2 to 1, hearts 3 to 2, and the
    // control to its disabled state, which the game keeps as well.
    EXPECT_EQ(game->playerWrong, 1);
    EXPECT_EQ(m->prefs->GetHeart(), 2);
    EXPECT_EQ(hearts->Face(), 2);
    EXPECT_TRUE(hearts->IsHeartDisabled());
    EXPECT_TRUE(game->IsHeartDisabled());
    // A second heart is not offered in this round: the control opens the information.
    m->frames.Step(20);
    // Two hearts and one mistake are still there, so it is the disabled state alone that leads
    // this tap to the information.
    ASSERT_TRUE(game->HeartButton()->Click());
    EXPECT_FALSE(spend->IsOpen());
    EXPECT_TRUE(hearts->Info()->IsOpen());
    m->frames.Step(20);
    ASSERT_TRUE(hearts->Info()->ConfirmButton()->Click());
    m->frames.Step(20);
    hearts->SpendHeartConfirm(); // called directly: nothing changes any more
    EXPECT_EQ(game->playerWrong, 1);
    EXPECT_EQ(m->prefs->GetHeart(), 2);
    // Finishes the round without further mistakes. The one that was not taken back still counts
    // for the grade and the text on the end screen.
    PlayWithWrong(0);
    EXPECT_EQ(roundOver->Grade(), 1);
    EXPECT_EQ(game->RoundEnd()->WrongText()->Text(), "Fehler: 1");
    // Spending a heart changes the round's count only. The word's own record is not rolled back,
    // so the learner's weak words stay known.
    EXPECT_EQ(WordRow(game->roundData.words[0].index)[1], "1") << "the word statistics keep the wrong answer";
}

TEST_F(RoundOverRound, TheLastHeartLeavesTheEmptyFace)
{
    m->prefs->SetHeart(1);
    SetupTenWords();
    StartRound();
    TapWrong();
    // Opens the dialogue directly instead of through the heart button.
    hearts->SpendHeartDialogueOpen();
    m->frames.Step(20);
    hearts->Spend()->ConfirmButton()->Click();
    EXPECT_EQ(m->prefs->GetHeart(), 0);
    // Spending also disables the heart, but with none left the empty face takes precedence over
    // the disabled one.
    EXPECT_EQ(hearts->Face(), 0);
    EXPECT_TRUE(hearts->HeartEmpty()->IsActive());
    EXPECT_FALSE(hearts->HeartDisabledFace()->IsActive());
}

TEST_F(RoundOverRound, SpendingIsOfferedOnlyWithAWrongAnswerAndNeverGoesBelowZero)
{
    m->prefs->SetHeart(2);
    SetupTenWords();
    StartRound();
    // There are two hearts but no mistake yet, so the button leads to the information.
    ASSERT_TRUE(game->HeartButton()->Click());
    EXPECT_FALSE(hearts->Spend()->IsOpen()) << "nothing to take back yet";
    EXPECT_TRUE(hearts->Info()->IsOpen());
    m->frames.Step(20);
    ASSERT_TRUE(hearts->Info()->ConfirmButton()->Click());
    hearts->SpendHeartDialogueOpen(); // opened anyway (the tutorial's way)
    m->frames.Step(20);
    // Confirming without a mistake must cost nothing: the count of mistakes stays at 0 instead of
    // going to -1, and no heart is lost.
    ASSERT_TRUE(hearts->Spend()->ConfirmButton()->Click());
    EXPECT_EQ(game->playerWrong, 0);
    EXPECT_EQ(m->prefs->GetHeart(), 2);
    m->frames.Step(20);
    // After the round has ended nothing is spent either.
    TapWrong();
    game->EndRoundFromMenu();
    // A mistake and two hearts are both present here, so a lack of either cannot be what stops the
    // spending.
    hearts->SpendHeartConfirm();
    EXPECT_EQ(game->playerWrong, 1);
    EXPECT_EQ(m->prefs->GetHeart(), 2);
}

TEST_F(RoundOverRound, CancelDisablesTheHeartAndTheInformationSaysSo)
{
    m->prefs->SetHeart(2);
    SetupTenWords();
    StartRound();
    TapWrong();
    hearts->SpendHeartDialogueOpen();
    m->frames.Step(20);
    ASSERT_TRUE(hearts->Spend()->CancelButton()->Click());
    // Declining keeps both hearts but still uses up this round's offer, so the face turns to
    // disabled.
    EXPECT_EQ(m->prefs->GetHeart(), 2);
    EXPECT_EQ(hearts->Face(), 2);
    m->frames.Step(20);
    hearts->HeartInfoDialogueOpen();
    InfoHeart* info = hearts->Info();
    EXPECT_EQ(info->HeartText()->Text(), "Du hast noch zwei Herzen!");
    EXPECT_TRUE(info->HeartDisabledText()->IsActive());
    EXPECT_FALSE(info->HeartEmptyText()->IsActive());
    // Icons below the heart count stand for hearts the learner has, drawn disabled in this round;
    // the third one is beyond the count of 2 and is empty.
    EXPECT_EQ(info->IconFace(0), HeartDialogue::Disabled);
    EXPECT_EQ(info->IconFace(1), HeartDialogue::Disabled);
    EXPECT_EQ(info->IconFace(2), HeartDialogue::Empty);
}

TEST_F(RoundOverRound, InformationWithoutHearts)
{
    // No SetHeart call here: the round starts with the 0 hearts of a fresh store.
    SetupTenWords();
    StartRound();
    EXPECT_EQ(hearts->Face(), 0);
    hearts->SpendHeartDialogueOpenTutorial();
    EXPECT_FALSE(hearts->Spend()->IsOpen()) << "the tutorial's spend does nothing at 0";
    // Clears what was recorded so far, as the check below compares the whole list of sounds and
    // not just its last entry.
    sound.Clear();
    ASSERT_TRUE(game->HeartButton()->Click());
    InfoHeart* info = hearts->Info();
    ASSERT_TRUE(info->IsOpen());
    EXPECT_EQ(info->HeartText()->Text(), "Du hast keine Herzen mehr");
    EXPECT_TRUE(info->HeartEmptyText()->IsActive());
    EXPECT_FALSE(info->HeartDisabledText()->IsActive());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(info->IconFace(i), HeartDialogue::Empty);
    EXPECT_EQ(sound.OneShots(), QStringList{"click"}) << "the no-heart sound";
    info->EscapePressed();
    EXPECT_FALSE(info->IsOpen()) << "Escape closes it";
}

TEST_F(RoundOverRound, HeartTapsSoundOncePerCooldown)
{
    m->prefs->SetHeart(2);
    SetupTenWords();
    StartRound();
    TapWrong();
    hearts->SpendHeartDialogueOpen();
    SpendHeart* spend = hearts->Spend();
    sound.Clear();
    // Opening the dialogue starts the cooldown, so this tap falls inside it.
    spend->HeartsButton()->Click(); // right after opening: nothing
    EXPECT_TRUE(sound.OneShots().isEmpty());
    m->frames.Step(1, 0.7); // the cooldown (0.6 s) has passed
    spend->HeartsButton()->Click();
    // Only 0.1 s after the tap that sounded, which began a new cooldown; the third tap is
    // therefore silent and the list holds a single "heart".
    m->frames.Step(1, 0.1);
    spend->HeartsButton()->Click();
    EXPECT_EQ(sound.OneShots(), QStringList{"heart"});
}

// --- The daily refill ---

TEST_F(RoundOverRound, RefillOncePerDayAlsoWhenTheClockIsSetBack)
{
    // A fixed clock in UTC, so the test depends neither on the real date nor on the local time
    // zone. ScopedClock puts it in place for this test and, declared later, is gone before the
    // clock it points to.
    FakeClock clock(QDateTime(QDate(2027, 1, 10), QTime(20, 0), Qt::UTC));
    ScopedClock useClock(&clock);
    HeartRefill rule(m->prefs);
    EXPECT_TRUE(rule.Available());
    EXPECT_EQ(rule.StatusText(), "Jeden Tag gibt es neue Herzen.");
    // Use gives the three hearts and stores the day as ISO text. The later steps are judged
    // against this stored day.
    ASSERT_TRUE(rule.Use());
    EXPECT_EQ(m->prefs->GetHeart(), 3);
    EXPECT_EQ(PreferenceStore::Get().GetString("heartRefillLastDay"), "2027-01-10");

    m->prefs->SetHeart(0);
    clock.AdvanceSeconds(3 * 3600); // 23:00, the same day
    EXPECT_FALSE(rule.Available());
    EXPECT_FALSE(rule.Use());
    EXPECT_EQ(m->prefs->GetHeart(), 0);
    EXPECT_EQ(rule.StatusText(), "Jeden Tag gibt es neue Herzen. Die nächsten Herzen gibt es morgen.");

    // Now 7 January, before the stored 10 January. A stored day in the future also blocks the
    // refill, so setting the clock back gains nothing. The next day is counted from the stored
    // one, and as the 11th is not tomorrow, the text gives the date.
    clock.AdvanceDays(-3); // the clock set back
    EXPECT_FALSE(rule.Available());
    EXPECT_EQ(rule.NextDay(), QDate(2027, 1, 11));
    EXPECT_EQ(rule.StatusText(), "Jeden Tag gibt es neue Herzen. Die nächsten Herzen gibt es am 11.01.2027.");

    // A restart reads the same day from the store.
    m->prefs->Destroy();
    m->frames.Step();
    auto* again = new PlayerPrefsService();
    again->DontDestroyOnLoad();
    HeartRefill afterRestart(again);
    // Back to 23:00 on 10 January, the stored day itself, so there is still no refill. One more
    // hour reaches 00:00 on the 11th.
    clock.AdvanceDays(3);
    EXPECT_FALSE(afterRestart.Available());
    clock.AdvanceSeconds(3600); // past midnight: the next day
    EXPECT_TRUE(afterRestart.Available());
    EXPECT_TRUE(afterRestart.Use());
    EXPECT_EQ(again->GetHeart(), 3);
    // The fixture's pointer would otherwise still refer to the destroyed service.
    m->prefs = again;
}

TEST_F(RoundOverRound, MenuHeartOpensTheCountOrTheRefill)
{
    FakeClock clock(QDateTime(QDate(2027, 3, 1), QTime(8, 0), Qt::UTC));
    ScopedClock useClock(&clock);
    auto* menuFader = new FullscreenFaderHelper();
    // The menu's hearts need no round: they work on the preferences, the sound and a fader of
    // their own.
    auto* menu = new MenuHearts(nullptr, {m->prefs, audio, menuFader});
    m->frames.Step();
    EXPECT_TRUE(menu->HeartEmpty()->IsActive());
    EXPECT_FALSE(menu->HeartFull()->IsActive());
    sound.Clear();
    // With no hearts the button opens the refill; further down, with three, the same button opens
    // the count.
    ASSERT_TRUE(menu->HeartButton()->Click());
    ASSERT_TRUE(menu->Refill()->IsOpen());
    EXPECT_EQ(menuFader->SortOrder(), 8);
    EXPECT_EQ(sound.OneShots(), QStringList{"click"});
    m->frames.Step(20);
    ASSERT_TRUE(menu->Refill()->RefillButton()->Click());
    // One press has to show everywhere: in the stored count, on the heart's face, in the number
    // beside it and as a single reward effect.
    EXPECT_EQ(m->prefs->GetHeart(), 3);
    EXPECT_TRUE(menu->HeartFull()->IsActive());
    EXPECT_EQ(menu->HeartCountText()->Text(), "3");
    EXPECT_EQ(menu->HeartRewardVfx()->GetAllInstances().size(), 1u);
    m->frames.Step(20);
    ASSERT_TRUE(menu->HeartButton()->Click());
    ASSERT_TRUE(menu->CountDialogue()->IsOpen());
    EXPECT_EQ(menu->CountDialogue()->HeartText()->Text(), "Du hast drei Herzen!");
    m->frames.Step(20);
    ASSERT_TRUE(menu->CountDialogue()->ConfirmButton()->Click());
    m->frames.Step(20);

    // Today's refill is used: the dialogue says when the next one comes and offers none.
    m->prefs->SetHeart(0);
    menu->UpdateHeart();
    menu->HeartPressed();
    ASSERT_TRUE(menu->Refill()->IsOpen());
    // The clock has not moved since the refill above, so the dialogue still opens but hides its
    // button.
    EXPECT_FALSE(menu->Refill()->RefillButton()->IsActive());
    EXPECT_EQ(menu->Refill()->StatusText()->Text(), "Jeden Tag gibt es neue Herzen. Die nächsten Herzen gibt es morgen.");
}

} // namespace
