// The tutorial over the whole app, headless: the real screens and their composition on the
// fixture content, a frame loop stepped by hand, taps through the elements' Click() as the views
// do. A fresh install is walked from the first menu dialogue through the tutorial round and back
// to the last dialogue; the special steps (4, 5 with the walk back, a step without dialogue), an
// interrupted tutorial resumed by a second start, and skipping.
#include "content/test_startup_support.h"

#include "content/datacontroller.h"
#include "engagement/tutorialmanager.h"
#include "menu/fullscreenfaderhelper.h"
#include "menu/menuscreencontroller.h"
#include "platform/audio.h"
#include "progress/roundovermanager.h"
#include "quiz/gamecontroller.h"

namespace gv::test {
namespace {

class Tutorial : public ::testing::Test {
protected:
    RecordingAudio sound;
    ScopedAudio useSound{&sound};
    AppFolders folders;
    std::unique_ptr<AppRun> app = std::make_unique<AppRun>(folders);

    TutorialManager* Tut() const { return TutorialManager::Instance(); }
    PlayerPrefsService* Prefs() const { return PlayerPrefsService::Instance(); }
    MenuScreenController* Menu() const
    {
        return qobject_cast<MenuScreenController*>(app->screens.controller(QStringLiteral("MenuScreenController")));
    }
    GameController* Game() const
    {
        return qobject_cast<GameController*>(app->screens.controller(QStringLiteral("GameController")));
    }
    RoundOverManager* RoundOver() const
    {
        return qobject_cast<RoundOverManager*>(app->screens.controller(QStringLiteral("RoundOverManager")));
    }
    int Step() const { return Prefs()->GetTutorialStep(); }
    TutorialChild* Shown() const { return Tut() ? Tut()->ShownDialogue() : nullptr; }
    int ShownStep() const { return Shown() ? Shown()->myStep : -1; }
    bool ShownInGame() const { return Shown() && Shown()->isGame; }

    void Run(double seconds)
    {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i)
            app->frames.Step();
    }
    // Runs until `done` holds, at most `seconds`; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0)
    {
        return app->StepUntil(done, int(seconds * 60)) >= 0;
    }
    void ToMenu()
    {
        ASSERT_GE(app->StartToMenu(), 0);
        Run(0.2);
        ASSERT_NE(Menu(), nullptr);
        ASSERT_NE(Tut(), nullptr);
    }
    // The main button of the dialogue shown now, which must be `step`.
    void Next(int step, bool inGame = false)
    {
        ASSERT_NE(Shown(), nullptr) << "no dialogue shows; expected step " << step;
        ASSERT_EQ(ShownStep(), step);
        ASSERT_EQ(ShownInGame(), inGame);
        ASSERT_TRUE(Shown()->NextButton()->Click());
        Run(0.05);
    }
    // Answers the word shown now right (every tutorial dialogue on the way is closed with its
    // button and noted in `seen`), then moves on with the next button.
    void AnswerRightAndGoOn(QList<int>& seen)
    {
        GameController* game = Game();
        ASSERT_NE(game, nullptr);
        const int genus = game->CurrentWord().genus;
        ASSERT_GE(genus, 0);
        ASSERT_TRUE(game->AnswerButtonsList()[genus]->ButtonReference()->Click());
        Run(0.05);
        while (ShownInGame()) {
            seen << ShownStep();
            ASSERT_TRUE(Shown()->NextButton()->Click());
            Run(0.05);
        }
        ASSERT_TRUE(game->ShowNextWordButton()->Click());
        Run(0.05);
    }
    void ExpectDimmed(FullscreenFaderHelper* fader, int sortOrder)
    {
        ASSERT_NE(fader, nullptr);
        EXPECT_TRUE(fader->FaderImage()->IsActive());
        EXPECT_EQ(fader->SortOrder(), sortOrder);
        EXPECT_DOUBLE_EQ(fader->AlphaTarget(), TutorialManager::dimAlpha);
    }
};

// A fresh install: menu dialogues 0 to 3, the tutorial round with its four dialogues and hands,
// the round's reward, back in the menu the post-game dialogues 5 to 9 (the first after the crown
// has landed, 8 in the own lessons, 9 at the books), then done for good.
TEST_F(Tutorial, FreshInstallGoesThroughTheMenuTheRoundAndBackToTheFirstCrown)
{
    ToMenu();
    // A newcomer sees the round's hearts already, not an empty bar.
    EXPECT_EQ(Prefs()->GetHeart(), 3);
    EXPECT_EQ(Menu()->Hearts()->HeartCount(), 3);
    EXPECT_TRUE(Tut()->IsTutorialActive());
    EXPECT_EQ(Step(), 0);
    for (int step = 0; step < 3; ++step) {
        Next(step);
        EXPECT_EQ(Step(), step + 1);
    }
    ASSERT_EQ(ShownStep(), 3);
    Next(3);
    EXPECT_EQ(Step(), 4);
    ASSERT_TRUE(RunUntil([this] { return app->screens.ActiveScreenName() == screens::game && Game(); }));
    Run(0.2);

    // The round: the first lesson, "Zeitung" third, the first dialogue names the word in bold.
    GameController* game = Game();
    ASSERT_TRUE(game->IsTutorial());
    EXPECT_EQ(game->roundData.lessonName, QStringLiteral("Alltag 1"));
    ASSERT_EQ(ShownStep(), 0);
    ASSERT_TRUE(ShownInGame());
    EXPECT_EQ(Shown()->MyText()->Text(), QStringLiteral("<b>") + game->CurrentWord().nominativSingular + QStringLiteral("</b>"));
    ExpectDimmed(game->Fader(), TutorialManager::sortOrder);
    Next(0, true);
    EXPECT_EQ(Tut()->MyGameStep(), 1);
    for (ImageElement* hand : game->TutorialHandArticlesList())
        EXPECT_TRUE(hand->IsActive());
    // The first right answer: its dialogue, the hands move to the next button.
    QList<int> seen;
    const int genus = game->CurrentWord().genus;
    ASSERT_TRUE(game->AnswerButtonsList()[genus]->ButtonReference()->Click());
    Run(0.05);
    EXPECT_EQ(ShownStep(), 1);
    EXPECT_TRUE(game->TutorialHandNextRef()->IsActive());
    for (ImageElement* hand : game->TutorialHandArticlesList())
        EXPECT_FALSE(hand->IsActive());
    Next(1, true);
    EXPECT_FALSE(game->TutorialCorrectPopup()->IsActive());
    ASSERT_TRUE(game->ShowNextWordButton()->Click());
    Run(0.05);
    EXPECT_FALSE(game->TutorialHandNextRef()->IsActive());
    // The rest of the round.
    for (int guard = 0; guard < 40 && !game->IsRoundEnded(); ++guard)
        AnswerRightAndGoOn(seen);
    ASSERT_TRUE(game->IsRoundEnded());
    EXPECT_EQ(seen.value(0), 2) << "the rules dialogue shows with Zeitung, the third word";
    // The reward is stored with the round's end: the round is done, the step is 5.
    ASSERT_TRUE(RunUntil([this] { return Prefs()->GetTutorialGameDone(); }));
    EXPECT_EQ(Step(), 5);
    ASSERT_TRUE(RunUntil([this] { return ShownStep() == 3 && ShownInGame(); }, 30.0));
    Run(0.05);
    ExpectDimmed(game->Fader(), GameController::tutorialRoundOverSortOrder);
    Next(3, true);
    EXPECT_FALSE(game->TutorialRoundOverPopup()->IsActive());
    EXPECT_EQ(Step(), 5);

    // Back to the menu: no dialogue until the crown has landed on the lesson.
    ASSERT_TRUE(RoundOver()->Display()->MenuButton()->Click());
    ASSERT_TRUE(RunUntil([this] { return app->screens.ActiveScreenName() == screens::menu && Menu(); }));
    Run(0.05);
    EXPECT_EQ(Shown(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return ShownStep() == 5; }, 6.0));
    Run(0.05);
    EXPECT_FALSE(Menu()->ReturnWalkRunning());
    EXPECT_TRUE(Shown()->isPostGame);
    ExpectDimmed(Menu()->Fader(), TutorialManager::sortOrder);
    EXPECT_TRUE(Shown()->Confetti()->IsActive());
    Next(5);
    Next(6);
    // 7 walks to the own lessons; 8 shows there.
    Next(7);
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(Shown(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return ShownStep() == 8; }, 4.0));
    DataController* dc = DataController::Instance();
    ASSERT_GE(Menu()->currentBookIndex, 0);
    EXPECT_EQ(dc->allBooks[Menu()->currentBookIndex].number, DataController::userLessonBookNumber);
    EXPECT_EQ(Menu()->GetMyMenuLevel(), 2);
    // 8 walks up to the books; 9 shows there.
    Next(8);
    ASSERT_TRUE(RunUntil([this] { return ShownStep() == 9; }, 4.0));
    EXPECT_EQ(Menu()->GetMyMenuLevel(), 0);
    Next(9);
    EXPECT_EQ(Step(), TutorialManager::completedStep);
    EXPECT_FALSE(Tut()->IsTutorialActive());
    EXPECT_EQ(Shown(), nullptr);
    Run(0.6);
    EXPECT_FALSE(Menu()->Fader()->FaderImage()->IsActive());
    EXPECT_FALSE(Menu()->InputBlocker()->IsActive());

    // Never again: the next menu shows nothing.
    Menu()->StartGame(); // no lesson chosen: nothing happens
    app->screens.LoadScreen(screens::menu);
    Run(0.5);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(Tut()->IsTutorialActive());
}

// Step 4 (the round is due): the menu shows dialogue 3 again; its button starts the round and
// leaves the step as it is.
TEST_F(Tutorial, StepFourShowsTheLastDialogueAgainWithoutAdvancing)
{
    folders.prefs.SetInt(QStringLiteral("tutorialStep"), 4);
    ToMenu();
    EXPECT_EQ(ShownStep(), 3);
    Next(3);
    EXPECT_EQ(Step(), 4);
    EXPECT_TRUE(RunUntil([this] { return app->screens.ActiveScreenName() == screens::game; }));
    EXPECT_EQ(Step(), 4);
}

// Step 5 with the walk back to the played lesson pending: nothing at the menu's start, the
// dialogue after the crown's flight. Without a walk back (a restart after the round) at once.
TEST_F(Tutorial, StepFiveWaitsForTheCrownFlightOnlyWhenTheMenuWalksBack)
{
    folders.prefs.SetInt(QStringLiteral("tutorialStep"), 5);
    folders.prefs.SetInt(QStringLiteral("tutorialGameDone"), 1);
    ToMenu();
    EXPECT_EQ(ShownStep(), 5) << "no walk back: the dialogue shows at once";
    Tut()->TutorialCompleted();
    Prefs()->SetTutorialStep(5);

    // Played a round (the positions of the first lesson, a bronze crown): the menu walks back.
    DataController* dc = DataController::Instance();
    dc->traverseToPreviousLesson = true;
    dc->previousRoundBookIndex = dc->previousRoundChapterIndex = dc->previousRoundLessonIndex = 0;
    dc->previousRoundResult = 0;
    app->screens.LoadScreen(screens::menu);
    Run(0.05);
    ASSERT_TRUE(Menu()->ReturnWalkRunning());
    EXPECT_EQ(Shown(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return !Menu()->ReturnWalkRunning() && Shown(); }, 6.0));
    EXPECT_EQ(ShownStep(), 5);
}

// An interrupted tutorial goes on where it was at the next start, also in the middle of the
// menu dialogues and after the round.
TEST_F(Tutorial, AnInterruptedTutorialResumesAfterARestart)
{
    ToMenu();
    Next(0);
    Next(1);
    ASSERT_EQ(Step(), 2);
    app.reset();
    app = std::make_unique<AppRun>(folders);
    ToMenu();
    EXPECT_EQ(ShownStep(), 2);
    EXPECT_TRUE(Tut()->IsTutorialActive());
}

// "Tutorial überspringen" ends it for good, the round too; Escape only asks, and Enter on the
// question keeps the tutorial going.
TEST_F(Tutorial, SkippingAsksOnEscapeAndEndsTheTutorialForGood)
{
    ToMenu();
    ASSERT_EQ(ShownStep(), 0);
    EXPECT_TRUE(Tut()->HandleKey(Qt::Key_Escape, 0));
    EXPECT_TRUE(Tut()->SkipQuestionOpen());
    EXPECT_EQ(ShownStep(), 0);
    EXPECT_TRUE(Tut()->HandleKey(Qt::Key_Return, 0));
    EXPECT_FALSE(Tut()->SkipQuestionOpen());
    EXPECT_EQ(ShownStep(), 0);
    EXPECT_EQ(Step(), 0);
    // Keys meant for the menu do nothing while a dialogue shows.
    EXPECT_TRUE(Tut()->HandleKey(Qt::Key_Home, 0));
    EXPECT_FALSE(Tut()->HandleKey(Qt::Key_Tab, 0));

    Next(0);
    ASSERT_EQ(ShownStep(), 1);
    ASSERT_TRUE(Shown()->SkipButton()->IsActive());
    ASSERT_TRUE(Shown()->SkipButton()->Click());
    Run(0.5);
    EXPECT_EQ(Step(), TutorialManager::completedStep);
    EXPECT_TRUE(Prefs()->GetTutorialGameDone());
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(Menu()->Fader()->FaderImage()->IsActive());
    EXPECT_EQ(Tut()->HandleKey(Qt::Key_Return, 0), false);

    app.reset();
    app = std::make_unique<AppRun>(folders);
    ToMenu();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(Tut()->IsTutorialActive());
}

// A step that has no dialogue counts as done, so a layout with fewer dialogues than steps still
// finishes (and a damaged negative step reads as the first).
TEST_F(Tutorial, AStepWithoutDialogueCountsAsDone)
{
    struct Case {
        int stored;
        int expectedShown;  // -1: none, the tutorial is done
        int expectedStep;
    };
    const Case cases[] = {
        {-3, 0, 0},
        {6, 6, 6},
        {9, 9, 9},
        {10, -1, 10},      // beyond the tutorial's steps: it does not run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        app.reset();
        folders.prefs.SetInt(QStringLiteral("tutorialStep"), c.stored);
        folders.prefs.SetInt(QStringLiteral("tutorialGameDone"), c.stored >= 5 ? 1 : 0);
        app = std::make_unique<AppRun>(folders);
        ToMenu();
        EXPECT_EQ(ShownStep(), c.expectedShown);
        EXPECT_EQ(Tut()->StoredStep(), c.expectedStep);
    }
    // The layout's last dialogue gone: the step before it leads to the end instead of nowhere.
    Prefs()->SetTutorialStep(8);
    Prefs()->SetTutorialGameDone(true);
    app->screens.LoadScreen(screens::menu);
    Run(0.3);
    ASSERT_EQ(ShownStep(), 8);
    for (TutorialChild* child : Tut()->MenuStepsList())
        if (child->myStep == 9)
            child->Destroy();
    Next(8);
    ASSERT_TRUE(RunUntil([this] { return Step() == TutorialManager::completedStep; }, 4.0));
    EXPECT_FALSE(Tut()->IsTutorialActive());
    EXPECT_EQ(Shown(), nullptr);
}

// A tutorial round played from an earlier step (the learner reached a lesson some other way)
// still ends the round's part: the step goes to 5, not to a 4 that waits for a round forever.
TEST_F(Tutorial, TheRoundsRewardMovesAnEarlierStepToTheFirstAfterTheRound)
{
    ToMenu();
    ASSERT_EQ(Step(), 0);
    Tut()->TutorialRoundRewarded();
    EXPECT_EQ(Step(), 5);
    EXPECT_TRUE(Prefs()->GetTutorialGameDone());
    Prefs()->SetTutorialStep(7);
    Tut()->TutorialRoundRewarded(); // once only
    EXPECT_EQ(Step(), 7);
}

// The invisible step shows the dialogue it names, advances the stored step and hides itself.
TEST_F(Tutorial, TheInvisibleStepShowsItsNextDialogueAndAdvances)
{
    ToMenu();
    Next(0);
    ASSERT_EQ(Step(), 1);
    TutorialChild* two = nullptr;
    for (TutorialChild* child : Tut()->MenuStepsList())
        if (child->myStep == 2)
            two = child;
    ASSERT_NE(two, nullptr);
    Shown()->Hide();
    auto* dummy = new TutorialChildDummy(Menu(), Tut(), 1, two);
    Run(0.05);
    EXPECT_FALSE(dummy->IsActive());
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(ShownStep(), 2);
}

} // namespace
} // namespace gv::test
