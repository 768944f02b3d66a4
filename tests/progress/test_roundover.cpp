// The end of a round on the fixture content: the grade and what it records, the experience bar
// with its level-ups, the tutorial's reward, the achievements credited when the round ends and
// shown by the timeline, leaving the screen at any moment, and the round-over heart button.
#include "roundover_support.h"

#include "quiz/roundenddisplay.h"

#include <QSignalSpy>

using namespace gv;
using gv::test::RoundOverRound;

namespace {

// --- Grading ---

TEST_F(RoundOverRound, GradeByWrongAnswersOfAFinishedRound)
{
    struct Case {
        int wrong;
        int grade;
        QString crown;
    };
    // The cases sit on the edges of the crowns: three wrong answers still give silver (1), the
    // fourth drops the round to bronze (0). Bronze is a real crown, so a round left early needs -1
    // to be told apart from it.
    for (const Case& c : {Case{0, 2, "crown-gold"}, Case{3, 1, "crown-silver"}, Case{4, 0, "crown-bronze"}}) {
        SCOPED_TRACE(c.wrong);
        SetupTenWords();
        StartRound();
        // Experience adds up over the three passes, so each pass compares with its own starting
        // value and not with zero.
        const int before = xp->GetCurrentExperience();
        PlayWithWrong(c.wrong);
        ASSERT_TRUE(game->isRoundEnded);
        EXPECT_EQ(roundOver->Grade(), c.grade);
        EXPECT_EQ(m->dc->previousRoundResult, c.grade);
        EXPECT_EQ(game->RoundEnd()->WrongText()->Text(), QStringLiteral("Fehler: %1").arg(c.wrong));
        EXPECT_TRUE(roundOver->CrownImage()->Source().endsWith(c.crown + ".svg")) << roundOver->CrownImage()->Source().toStdString();
        EXPECT_TRUE(roundOver->Panel()->IsActive());
        EXPECT_GT(xp->GetCurrentExperience(), before);
        EXPECT_EQ(m->stats->StatsExperienceQuery(), xp->GetCurrentExperience()) << "stored, not only shown";
        EXPECT_TRUE(sound.OneShots().contains("win"));
        // The round's objects go and a frame passes before the next pass sets up its own.
        // Preferences, statistics and experience stay, and the sums after the loop count on that.
        game->Destroy();
        roundOver->Destroy();
        m->frames.Step();
    }
    // The three passes finished the same lesson with gold, silver and bronze, so they end up in
    // one row holding one crown of each kind, not in three rows.
    EXPECT_EQ(LessonRows(4343), (std::vector<QStringList>{{"1", "1", "1"}}));
    EXPECT_EQ(m->prefs->GetGoldCrownsRecieved(), 1);
    EXPECT_EQ(m->prefs->GetSilverCrownsRecieved(), 1);
    EXPECT_EQ(m->prefs->GetBronzeCrownsRecieved(), 1);
}

TEST_F(RoundOverRound, ARoundLeftEarlyRecordsNothingAndTheBarStands)
{
    // Eight right answers play the winning sound, five the losing one, and six lie between the two
    // and play neither.
    struct Case {
        int right;
        QString sound; // the ratio sound: 8 of 10 is above 0.8 in 32-bit floating point
    };
    for (const Case& c : {Case{8, "win"}, Case{6, ""}, Case{5, "lose"}}) {
        SCOPED_TRACE(c.right);
        // The recorded sounds would otherwise carry over: the "win" of the first pass would still
        // be found in the passes that must not play it.
        sound.Clear();
        SetupTenWords();
        StartRound();
        for (int i = 0; i < c.right; ++i) {
            TapRight();
            Next();
        }
        // With this one wrong answer at most nine of the ten words are answered, so the round is
        // still unfinished when the menu ends it.
        TapWrong();
        // Both values are taken before the round ends, so points credited by the ending itself
        // would show as well as points added later by the timeline.
        const int xpBefore = xp->GetCurrentExperience();
        const double barBefore = roundOver->ExperienceBar()->FillAmount();
        game->EndRoundFromMenu();
        // No crown is -1, because 0 already means bronze.
        EXPECT_EQ(roundOver->Grade(), -1);
        EXPECT_EQ(game->RoundEnd()->WrongText()->Text(), "Fehler: 1") << "the wrong answers so far";
        EXPECT_TRUE(roundOver->CrownImage()->Source().endsWith("crown-none.svg"));
        // The whole screen is played first; without that an unchanged bar could just mean that its
        // step had not come yet.
        RunScreen();
        EXPECT_EQ(xp->GetCurrentExperience(), xpBefore);
        EXPECT_DOUBLE_EQ(roundOver->ExperienceBar()->FillAmount(), barBefore);
        EXPECT_EQ(roundOver->levelUpCount, 0);
        const QStringList shots = sound.OneShots();
        EXPECT_EQ(shots.contains("win"), c.sound == "win");
        EXPECT_EQ(shots.contains("lose"), c.sound == "lose");
        game->Destroy();
        roundOver->Destroy();
        m->frames.Step();
    }
    // A round left early does not even create a row for the lesson, as opposed to a row with zero
    // crowns.
    EXPECT_TRUE(LessonRows(4343).empty());
    EXPECT_EQ(m->prefs->GetGoldCrownsRecieved() + m->prefs->GetSilverCrownsRecieved() + m->prefs->GetBronzeCrownsRecieved(), 0);
}

TEST_F(RoundOverRound, TimeTexts)
{
    // Seconds are padded to two digits (125 = 2 * 60 + 5), fractions are cut off so that 59.9 does
    // not become 1:00, and a negative time is shown as zero.
    EXPECT_EQ(RoundEndDisplay::TimeTextFor(125.0), "Zeit: 2:05");
    EXPECT_EQ(RoundEndDisplay::TimeTextFor(59.9), "Zeit: 0:59");
    EXPECT_EQ(RoundEndDisplay::TimeTextFor(-3.0), "Zeit: 0:00");
}

// --- The experience bar ---

TEST_F(RoundOverRound, BarRunsFrom180By50ThroughOneLevelUpToThreeTenths)
{
    // A level spans 100 points: 180 is level 2 with the bar at 0.8, and 50 more make 230, level 3
    // at 0.3. The bar therefore has to cross exactly one boundary.
    xp->SetExperienceDebug(180);
    xp->crownRewardAmounts = {50, 50, 50};
    SetupTenWords();
    StartRound();
    QSignalSpy levelUps(roundOver, &RoundOverManager::levelUp);
    PlayWithWrong(0);
    EXPECT_EQ(roundOver->oldExperience, 180);
    EXPECT_EQ(roundOver->gainedExperience, 50);
    // At the end of the round the bar and the level text still show the old 180, although the new
    // total is already in place.
    EXPECT_NEAR(roundOver->ExperienceBar()->FillAmount(), 0.8, 1e-6);
    EXPECT_EQ(roundOver->LevelText()->Text(), "Level 2");
    EXPECT_EQ(xp->GetCurrentExperience(), 230) << "stored before the bar moves";

    // Run until the bar has stopped the timeline and let it go on again.
    Animator* timeline = roundOver->RoundOverAnimator();
    // The lowest fill tells a real wrap from a jump: a bar set from 0.8 straight to 0.3 would end
    // at the right place but never come near zero.
    double lowest = 1.0;
    int frames = 0;
    bool stopped = false;
    // The guard allows 600 frames, ten seconds, so a timeline that does not stop or go on again
    // ends in a failure and not in an endless loop.
    for (int guard = 0; guard < 600; ++guard) {
        m->frames.Step(1, 1.0 / 60.0);
        lowest = std::min(lowest, roundOver->ExperienceBar()->FillAmount());
        // The stop is remembered, since speed 1.0 alone says nothing: the timeline runs at that
        // speed before the bar starts too. Only the frames after the stop are counted.
        stopped = stopped || timeline->Speed() == 0.0;
        if (stopped && timeline->Speed() == 1.0)
            break;
        if (stopped)
            ++frames;
    }
    ASSERT_TRUE(stopped);
    EXPECT_EQ(levelUps.size(), 1);
    EXPECT_EQ(levelUps[0][0].toInt(), 3);
    EXPECT_EQ(roundOver->LevelText()->Text(), "Level 3");
    // At half a level per second one frame moves the bar by 1/120, so the first sample after the
    // wrap lies well under 0.05.
    EXPECT_LT(lowest, 0.05) << "the bar wrapped through 1.0";
    EXPECT_NEAR(roundOver->ExperienceBar()->FillAmount(), 0.3, 1e-4);
    // From the stop: 0.5 levels at 0.5 levels per second, then the second after the level-up.
    EXPECT_NEAR(frames / 60.0, 2.0, 0.1);
    EXPECT_FALSE(sound.LoopPlaying());
    EXPECT_TRUE(sound.OneShots().contains("level-up"));
}

TEST_F(RoundOverRound, SeveralLevelsInOneFrameCallLevelUpOnce)
{
    // From zero, 350 points are 3.5 levels, which takes 7 s at half a level per second.
    xp->crownRewardAmounts = {350, 350, 350};
    SetupTenWords();
    StartRound();
    PlayWithWrong(0);
    RunScreen(10.0, 50); // frames longer than the bar's 7 s: three levels at once
    // The bar passes 100, 200 and 300 within one frame, yet there is a single level-up, and the
    // text goes straight to the last level: 350 is level 4 with half the bar filled.
    EXPECT_EQ(roundOver->levelUpCount, 1);
    EXPECT_EQ(roundOver->LevelText()->Text(), "Level 4");
    EXPECT_NEAR(roundOver->ExperienceBar()->FillAmount(), 0.5, 1e-4);
}

TEST_F(RoundOverRound, TheTutorialRoundAloneEarnsOneLevelAndTen)
{
    m->prefs->SetTutorialGameDone(false);
    // The crown reward is small but not zero, so adding it by mistake to the tutorial's 110 would
    // show as 115.
    xp->crownRewardAmounts = {5, 5, 5};
    SetupTenWords();
    StartRound();
    ASSERT_TRUE(game->IsTutorial());
    PlayWithWrong(5); // bronze: the crown does not matter
    // One level of 100 plus 10.
    EXPECT_EQ(xp->GetCurrentExperience(), 110);
    EXPECT_EQ(roundOver->gainedExperience, 110);
    EXPECT_TRUE(m->prefs->GetTutorialGameDone());
    game->Destroy();
    roundOver->Destroy();
    m->frames.Step();

    // Playing again after the tutorial round earns the crown's points only.
    SetupTenWords();
    StartRound();
    EXPECT_FALSE(game->IsTutorial());
    PlayWithWrong(0);
    // The 110 from the tutorial plus 5 for the crown; a second tutorial reward would give 220.
    EXPECT_EQ(xp->GetCurrentExperience(), 115);
}

TEST_F(RoundOverRound, TheTutorialRoundWithoutACrownEarnsNothing)
{
    m->prefs->SetTutorialGameDone(false);
    SetupTenWords();
    StartRound();
    TapRight();
    game->EndRoundFromMenu();
    EXPECT_EQ(xp->GetCurrentExperience(), 0);
    // Leaving the round does not mark the tutorial as done, and no part of its reward is paid for
    // the one right answer.
    EXPECT_FALSE(m->prefs->GetTutorialGameDone());
}

// --- Achievements on the round-over screen ---

TEST_F(RoundOverRound, TwoThresholdsOfOneTypeShowOneBadgeTheHigherWithItsBonus)
{
    achievements->wordRange = {1, 5, 10, 25, 50, 100, 250, 500};
    // The bonuses differ so that the total shows which were paid: threshold 10 has index 2 and
    // brings 30. With the bonuses of thresholds 1 and 5 as well, the total would be 43 and not 40.
    achievements->achievementBonusXP = {1, 2, 30, 4, 5, 6, 7, 8};
    xp->crownRewardAmounts = {10, 10, 10};
    SetupTenWords();
    StartRound();
    QSignalSpy shown(roundOver, &RoundOverManager::achievementShown);
    PlayWithWrong(0); // ten words learnt: thresholds 1, 5 and 10 crossed
    ASSERT_EQ(roundOver->Achievements().size(), 1);
    const RoundAchievement& a = roundOver->Achievements()[0];
    EXPECT_EQ(a.type, AchievementType::words);
    EXPECT_EQ(a.value, 10);
    EXPECT_EQ(a.text, "10 Wörter gelernt");
    EXPECT_EQ(a.bonus, 30);
    EXPECT_EQ(xp->GetCurrentExperience(), 40) << "crown and bonus credited when the round ends";
    EXPECT_EQ(m->stats->StatsExperienceQuery(), 40);

    RunScreen();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][1].toString(), "10 Wörter gelernt");
    EXPECT_TRUE(roundOver->AchievementChild()->IsActive());
    EXPECT_EQ(roundOver->AchievementChild()->MyType(), AchievementType::words);
    // The index is the position of threshold 10 in the word range, counted from zero.
    EXPECT_EQ(roundOver->AchievementChild()->MyIndex(), 2);
    EXPECT_TRUE(roundOver->AchievementChild()->Claimed());
    EXPECT_EQ(roundOver->TitleText()->Text(), "10 Wörter gelernt");
    EXPECT_EQ(roundOver->LevelText()->Text(), "+ Erfahrung");
    // The bar ends at 40 of 100 points, so it has moved for the bonus as well as for the crown's
    // 10.
    EXPECT_NEAR(roundOver->ExperienceBar()->FillAmount(), 0.4, 1e-4);
    EXPECT_TRUE(sound.OneShots().contains("achievement"));
    EXPECT_EQ(xp->GetCurrentExperience(), 40) << "showing it adds nothing more";
}

TEST_F(RoundOverRound, EveryTypeIsAnnouncedWithItsText)
{
    // One faultless round reaches the first threshold of every range here: one gold crown, one
    // lesson, ten words, and 100 points lift level 1 to level 2.
    achievements->levelRange = {2, 5, 10, 15, 20, 30, 40, 50};
    achievements->crownRange = {1, 5, 10, 25, 50, 100, 250, 500};
    achievements->lessonRange = {1, 5, 10, 25, 50, 100, 250, 500};
    achievements->wordRange = {10, 50, 100, 250, 500, 1000, 2500, 5000};
    xp->crownRewardAmounts = {100, 100, 100};
    SetupTenWords();
    StartRound();
    QSignalSpy shown(roundOver, &RoundOverManager::achievementShown);
    PlayWithWrong(0);
    // The badges are shown one after another, so the screen gets far more frames than in the other
    // tests.
    RunScreen(1.0 / 30.0, 4000);
    QStringList texts;
    for (const auto& call : shown)
        texts << call[1].toString();
    // The texts come in the order of the timeline's checks: crown, lesson, word, level.
    EXPECT_EQ(texts, (QStringList{"1 Goldkrone erhalten", "1 Runde gespielt", "10 Wörter gelernt", "Level 2 erreicht"}));
}

TEST_F(RoundOverRound, LeavingAtOnceStillCreditsEveryAchievement)
{
    achievements->lessonRange = {1, 5, 10, 25, 50, 100, 250, 500};
    achievements->achievementBonusXP = {20, 20, 20, 20, 20, 20, 20, 20};
    xp->crownRewardAmounts = {10, 10, 10};
    SetupTenWords();
    StartRound();
    PlayWithWrong(0);
    // Two frames are too few for the timeline to reach the badge, so the 30 points (crown 10,
    // bonus 20) must have been credited at the end of the round.
    m->frames.Step(2);
    roundOver->Destroy(); // the learner goes on before the timeline reached the achievement
    game->Destroy();
    m->frames.Step();
    EXPECT_EQ(xp->GetCurrentExperience(), 30);
    EXPECT_EQ(m->stats->StatsExperienceQuery(), 30);
}

TEST_F(RoundOverRound, LeavingMidBarStopsTheExperienceSoundAndKeepsTheExperience)
{
    // 80 points stay below the first level-up at 100: the bar runs 1.6 s in one go, long enough to
    // be left in the middle.
    xp->crownRewardAmounts = {80, 80, 80};
    SetupTenWords();
    StartRound();
    PlayWithWrong(0);
    // The sound starts when the timeline reaches the bar; the loop waits for that for at most 200
    // frames.
    for (int i = 0; i < 200 && !roundOver->ExperienceSoundPlaying(); ++i)
        m->frames.Step();
    ASSERT_TRUE(roundOver->ExperienceSoundPlaying());
    ASSERT_TRUE(sound.LoopPlaying());
    m->frames.Step(10);
    roundOver->Destroy();
    m->frames.Step();
    EXPECT_FALSE(sound.LoopPlaying()) << "the loop stops with the screen";
    EXPECT_EQ(m->stats->StatsExperienceQuery(), 80);
}

TEST_F(RoundOverRound, TheTimelineStepsNeverOverlapAlsoWithLongFrames)
{
    achievements->crownRange = {1, 5, 10, 25, 50, 100, 250, 500};
    achievements->lessonRange = {1, 5, 10, 25, 50, 100, 250, 500};
    SetupTenWords();
    StartRound();
    QStringList order;
    // The handler is connected before the round ends, so the first step is caught too. Events
    // without a name are left out of the order, but the speed is checked for them as well.
    QObject::connect(roundOver->RoundOverAnimator(), &Animator::eventFired, [&](const QString& op) {
        if (!op.isEmpty())
            order << op;
        // While a step runs the timeline stands: no other step fires in the meantime.
        EXPECT_NE(roundOver->RoundOverAnimator()->Speed(), 0.0) << op.toStdString();
    });
    PlayWithWrong(0);
    // Long frames are the hard case: two events may fall into one frame, and the second has to
    // wait until the step started by the first is over.
    RunScreen(0.12, 400);
    EXPECT_EQ(order, (QStringList{"CrownReveal", "AnimateExperience", "AchievementCheckCrown", "AchievementCheckLesson",
                                  "AchievementCheckWord", "AchievementCheckLevel", "EndRoundTutorialPopup"}));
}

// --- Ways on and keys ---

TEST_F(RoundOverRound, EscapeGoesBackToTheMenuUnlessAHeartDialogueIsOpen)
{
    SetupTenWords();
    StartRound();
    PlayWithWrong(0);
    m->prefs->SetHeart(2);
    roundOver->HaveHeartDialogueOpen();
    ASSERT_TRUE(roundOver->CountDialogue()->IsOpen());
    // The open dialogue takes the first Escape for itself. The second one, with no dialogue left,
    // goes on to the menu.
    EXPECT_TRUE(roundOver->HandleKey(Qt::Key_Escape));
    EXPECT_FALSE(roundOver->CountDialogue()->IsOpen());
    m->loadedScreens.clear();
    m->frames.Step(30);
    EXPECT_TRUE(roundOver->HandleKey(Qt::Key_Escape));
    EXPECT_EQ(m->screens.ActiveScreenName(), "MenuScreen");
}

// --- The round-over heart button ---

TEST_F(RoundOverRound, HeartButtonFaceByCountAndTheBackgroundFadesIn)
{
    for (int count : {0, 1, 2, 3}) {
        SCOPED_TRACE(count);
        m->prefs->SetHeart(count);
        SetupTenWords();
        StartRound();
        EXPECT_FALSE(roundOver->BackgroundShown());
        PlayWithWrong(0);
        // The two faces exclude each other and depend only on whether there is a heart at all, not
        // on how many.
        EXPECT_EQ(roundOver->HeartButtonEmpty()->IsActive(), count == 0);
        EXPECT_EQ(roundOver->HeartButtonFull()->IsActive(), count > 0);
        RunScreen();
        EXPECT_TRUE(roundOver->BackgroundShown());
        EXPECT_NEAR(roundOver->BackgroundAlpha(), 1.0, 1e-3);
        game->Destroy();
        roundOver->Destroy();
        m->frames.Step();
    }
}

TEST_F(RoundOverRound, HeartButtonFacesAndTheRefillOnTheRoundOverScreen)
{
    // The refill depends on the day, so the time is fixed. The scope is declared after the clock
    // it points to and is therefore destroyed before it.
    FakeClock clock(QDateTime(QDate(2027, 1, 10), QTime(9, 0), Qt::UTC));
    ScopedClock useClock(&clock);
    m->prefs->SetHeart(0);
    SetupTenWords();
    StartRound();
    PlayWithWrong(0);
    EXPECT_TRUE(roundOver->HeartButtonEmpty()->IsActive());
    EXPECT_FALSE(roundOver->HeartButtonFull()->IsActive());
    ASSERT_TRUE(roundOver->HeartButtonEmpty()->Click());
    HeartRefillDialogue* refill = roundOver->RefillDialogue();
    ASSERT_TRUE(refill->IsOpen());
    EXPECT_EQ(fader->SortOrder(), 9);
    EXPECT_EQ(refill->StatusText()->Text(), "Jeden Tag gibt es neue Herzen.");
    ASSERT_TRUE(refill->RefillButton()->IsActive());
    m->frames.Step(30);
    ASSERT_TRUE(refill->RefillButton()->Click());
    EXPECT_EQ(m->prefs->GetHeart(), 3);
    EXPECT_FALSE(roundOver->HeartButtonEmpty()->IsActive());
    // The face follows the refill at once, on the same screen and without a new round.
    EXPECT_TRUE(roundOver->HeartButtonFull()->IsActive());
    EXPECT_EQ(roundOver->HeartRewardVfx()->GetAllInstances().size(), 1u);
    m->frames.Step(30);
    // The same button now leads elsewhere: with hearts in hand it opens the count and not the
    // refill.
    ASSERT_TRUE(roundOver->HeartButtonFull()->Click());
    EXPECT_TRUE(roundOver->CountDialogue()->IsOpen());
    EXPECT_EQ(roundOver->CountDialogue()->HeartText()->Text(), "Du hast drei Herzen!");
}

} // namespace
