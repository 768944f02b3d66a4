// The quiz round over the fixture content: the order words are asked in, what each tap records in
// my_stats.sqlite, the end of the round with its grade and crown, the clock, the dialogues, the
// streak celebration, the tutorial round, and the keys.
#include "quiz_support.h"

#include "app/composition.h"
#include "platform/log.h"
#include "quiz/tovikmanager.h"

#include <QFile>
#include <QUrl>

#include <QGuiApplication>
#include <QSignalSpy>
#include <functional>

using namespace gv;
using gv::test::QuizRound;
using gv::test::Rows;

namespace {

// The expected row in the column order and text form that WordRow gives, so the two compare
// directly.
QStringList Row(int right, int wrong, int score)
{
    return {QString::number(right), QString::number(wrong), QString::number(score)};
}

// The lemmas in the order they were shown.
class ShownWords {
public:
    // Records word indices from the moment it is built, so a recorder made after Start() lacks the
    // round's first word. The connection has no context object that would end it with the
    // recorder: the recorder has to live for as long as the game may still show words.
    explicit ShownWords(GameController* game)
    {
        QObject::connect(game, &GameController::wordShown, [this](const Word& w) { ids.append(w.index); });
    }
    QList<int32_t> ids;
};

// --- The app's "Game" screen ---

TEST_F(QuizRound, AppGameScreenBuildsTheRoundWithItsDimmerAndEffectContainer)
{
    ASSERT_TRUE(SetupLesson(106));
    ScreenManager app; // the most recent manager: the one the app's screens use
    RegisterScreens(app);
    ASSERT_TRUE(app.LoadScreen(QStringLiteral("Game")));
    auto* built = qobject_cast<GameController*>(app.controller(QStringLiteral("GameController")));
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->Fader(), nullptr);
    EXPECT_EQ(app.controller(QStringLiteral("FullscreenFaderHelper")), built->Fader());
    EXPECT_NE(built->Vfx(), nullptr);
    EXPECT_EQ(app.controller(QStringLiteral("VFX_Container")), built->Vfx());
    // The controller shows its first word in a frame, not while it is being built, so one step is
    // needed before the counts below hold.
    m->frames.Step();
    EXPECT_EQ(built->RoundWordCount(), 6);
    EXPECT_EQ(built->Showings(), 1);
    EXPECT_EQ(built->LessonDisplayText()->Text(), "A2\nNatur und Wetter\nNatur 2");
    // The expected address depends on what is linked into this test program: without the quiz view
    // among its resources the screen falls back to the general view.
    const bool ownView = QFile::exists(QStringLiteral(":/Genuvo/quiz/GameView.qml"));
    EXPECT_EQ(app.ViewUrl(), QUrl(ownView ? QStringLiteral("qrc:/Genuvo/quiz/GameView.qml")
                                          : QStringLiteral("qrc:/Genuvo/content/ScreenNameView.qml")));
}

// --- Order of the words and what each tap records ---

TEST_F(QuizRound, SixWordsAllRightShowSixWordsEndWithBeendenAndGold)
{
    ASSERT_TRUE(SetupLesson(106));
    Start();
    QSignalSpy ended(game, &GameController::roundEnded);
    ShownWords shown(game); // the first word was shown in the first frame already
    EXPECT_EQ(game->Showings(), 1);
    EXPECT_EQ(game->currentWord.index, 48);
    EXPECT_EQ(game->ShowNextWordText()->Text(), "weiter");
    EXPECT_FALSE(game->ShowNextWordButton()->Interactable());

    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(TapRight());
        EXPECT_TRUE(game->ShowNextWordButton()->Interactable());
        if (i < 5) {
            EXPECT_EQ(game->ShowNextWordText()->Text(), "weiter");
            ASSERT_TRUE(Next());
        }
    }
    // Word 48 is missing here because it was on screen before the recorder existed; Showings()
    // counts it and gives 6.
    EXPECT_EQ(shown.ids, (QList<int32_t>{50, 52, 61, 39, 40}));
    EXPECT_EQ(game->Showings(), 6);
    EXPECT_EQ(game->ShowNextWordText()->Text(), "beenden");
    // After the last answer the round is no longer active but has not ended either. Grade, lesson
    // row and crown are checked after the press on "beenden", which sets isRoundEnded.
    EXPECT_FALSE(game->isRoundActive);
    EXPECT_EQ(game->playerRight, 6);
    EXPECT_EQ(game->playerWrong, 0);

    ASSERT_TRUE(Next());
    EXPECT_TRUE(game->isRoundEnded);
    ASSERT_EQ(ended.size(), 1);
    // Grade 2 is gold. The same result shows up in four places: the signal, previousRoundResult,
    // the third column of the lesson row and the gold crown count.
    EXPECT_EQ(ended[0][0].toInt(), 2);
    EXPECT_EQ(m->dc->previousRoundResult, 2);
    EXPECT_EQ(LessonRows(106), (std::vector<QStringList>{{"0", "0", "1"}}));
    EXPECT_EQ(m->prefs->GetGoldCrownsRecieved(), 1);
    for (int32_t id : {48, 50, 52, 61, 39, 40})
        EXPECT_EQ(WordRow(id), Row(1, 0, 1)) << id;
    RoundEndDisplay* end = game->RoundEnd();
    EXPECT_TRUE(end->Panel()->IsActive());
    EXPECT_EQ(end->WrongText()->Text(), "Fehler: 0");
    EXPECT_EQ(end->TimeText()->Text(), "Zeit: 0:00");
    EXPECT_FALSE(end->Crown(0)->IsActive());
    EXPECT_TRUE(end->Crown(3)->IsActive());
    EXPECT_TRUE(end->Confetti()->IsActive());
    EXPECT_EQ(game->progressBarTargetValue, 1.0);
    EXPECT_TRUE(sound.OneShots().contains("win"));
}

TEST_F(QuizRound, WrongTapOnTheSecondWordBringsItBackLastAndGivesSilver)
{
    Play(106);
    ShownWords shown(game);
    ASSERT_TRUE(TapRight());
    ASSERT_TRUE(Next());
    ASSERT_EQ(game->currentWord.index, 50);
    ASSERT_TRUE(TapWrong());
    EXPECT_EQ(game->playerStreak, 0);
    EXPECT_FALSE(game->ShowNextWordButton()->Interactable());
    ASSERT_TRUE(TapRight());
    PlayToEnd();
    EXPECT_EQ(shown.ids, (QList<int32_t>{50, 52, 61, 39, 40, 50}));
    EXPECT_EQ(game->Showings(), 7);
    // Seven right taps were made but playerRight is 6: the right tap that follows a wrong one on
    // the same showing does not count for the round. The store does count it, so word 50 has two
    // right, one wrong and the score 2 - 1 = 1.
    EXPECT_EQ(game->playerRight, 6);
    EXPECT_EQ(game->playerWrong, 1);
    EXPECT_EQ(m->dc->previousRoundResult, 1);
    EXPECT_EQ(WordRow(50), Row(2, 1, 1));
    EXPECT_EQ(game->RoundEnd()->WrongText()->Text(), "Fehler: 1");
    EXPECT_EQ(LessonRows(106), (std::vector<QStringList>{{"0", "1", "0"}}));
}

// The card's statistics row shows the word's counts including the answer just given, as the
// store holds them (the record the answer wrote, or a look-up when the write failed).
TEST_F(QuizRound, CardStatisticsShowTheStoredCountsAfterTheAnswer)
{
    m->prefs->SetWordStats(true);
    Play(106);
    // Two views of the same counts, one read from the card's texts and one from the store. Each
    // step compares the card with fixed numbers and then with the store, so a card that did its
    // own counting would be noticed once the two drift apart.
    auto shown = [&] {
        return std::pair(game->Card()->WordStatsTextRight()->Text(), game->Card()->WordStatsTextWrong()->Text());
    };
    auto stored = [&](int32_t id) {
        const StatisticsWord s = m->stats->StatsWordQueryByWordId(id);
        return std::pair(QString::number(s.right), QString::number(s.wrong));
    };
    // A word with earlier answers: two right before, now one wrong and one right.
    const int32_t first = game->currentWord.index;
    // These answers go straight to the store, past the round. With the two taps below the card has
    // to show 2 + 1 = 3 right and 1 wrong, which it could not know from this round alone.
    m->stats->StatsWordUpdate(first, true);
    m->stats->StatsWordUpdate(first, true);
    ASSERT_TRUE(TapWrong());
    ASSERT_TRUE(TapRight());
    EXPECT_EQ(shown(), std::pair(QStringLiteral("3"), QStringLiteral("1")));
    EXPECT_EQ(shown(), stored(first));
    // A new word, right at once.
    ASSERT_TRUE(Next());
    const int32_t second = game->currentWord.index;
    ASSERT_TRUE(TapRight());
    EXPECT_EQ(shown(), std::pair(QStringLiteral("1"), QStringLiteral("0")));
    EXPECT_EQ(shown(), stored(second));
    // A word whose answer cannot be written: the card shows what the store has.
    ASSERT_TRUE(Next());
    const int32_t third = game->currentWord.index;
    // The trigger refuses updates, not inserts, so the word needs a row first, and this wrong
    // answer makes one. The right tap is then refused, and the card has to stay at 0 right and 1
    // wrong instead of showing an answer that was not saved.
    m->stats->StatsWordUpdate(third, false);
    gv::test::Exec(m->statsPath, QStringLiteral("CREATE TRIGGER fail_update BEFORE UPDATE ON stats_words "
                                                "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
    ASSERT_TRUE(TapRight());
    EXPECT_EQ(shown(), std::pair(QStringLiteral("0"), QStringLiteral("1")));
    EXPECT_EQ(shown(), stored(third));
}

TEST_F(QuizRound, TwoWrongTapsOnOneWordRecordTwoWrongAnswersAndBringItBackOnce)
{
    Play(106);
    ShownWords shown(game);
    const int genus = game->currentWord.genus;
    // Going on by one and by two, modulo 3, reaches the two articles that are wrong for any genus:
    // for genus 2 these are buttons 0 and 1.
    ASSERT_TRUE(Tap((genus + 1) % 3));
    ASSERT_TRUE(Tap((genus + 2) % 3));
    EXPECT_EQ(game->playerWrong, 2);
    // The score is right minus wrong answers: 0 - 2 = -2 here, 1 - 2 = -1 after the right tap and
    // 2 - 2 = 0 once the word has been repeated at the end.
    EXPECT_EQ(WordRow(48), Row(0, 2, -2));
    ASSERT_TRUE(TapRight());
    EXPECT_EQ(WordRow(48), Row(1, 2, -1));
    PlayToEnd();
    EXPECT_EQ(shown.ids.count(48), 1); // shown again once, at the end
    EXPECT_EQ(shown.ids.last(), 48);
    EXPECT_EQ(game->Showings(), 7);
    EXPECT_EQ(WordRow(48), Row(2, 2, 0));
    EXPECT_EQ(m->dc->previousRoundResult, 1);
}

TEST_F(QuizRound, WrongTapOnTheLastWordShowsItAgainInsteadOfBeenden)
{
    Play(106);
    // Five right answers bring up the sixth and last word, with nothing waiting behind it.
    for (int i = 0; i < 5; ++i) {
        TapRight();
        Next();
    }
    ASSERT_EQ(game->currentWord.index, 40);
    ASSERT_TRUE(TapWrong());
    ASSERT_TRUE(TapRight());
    // The wrong tap put the word back into the round, so there is something left to ask: the label
    // stays "weiter", the round stays active, and the same word follows itself as the seventh
    // showing.
    EXPECT_EQ(game->ShowNextWordText()->Text(), "weiter");
    EXPECT_TRUE(game->isRoundActive);
    ASSERT_TRUE(Next());
    EXPECT_EQ(game->currentWord.index, 40);
    EXPECT_EQ(game->Showings(), 7);
    EXPECT_FALSE(game->isRoundEnded);
    ASSERT_TRUE(TapRight());
    EXPECT_EQ(game->ShowNextWordText()->Text(), "beenden");
    ASSERT_TRUE(Next());
    EXPECT_EQ(m->dc->previousRoundResult, 1);
}

TEST_F(QuizRound, SecondTapOnTheRightButtonOrOnADisabledWrongButtonIsIgnored)
{
    Play(106);
    // Kept in a variable so that the very same button is pressed again. Tap() goes through the
    // button while AnswerButtonClicked goes past it, so the repeat has to be refused in both
    // places.
    const int wrong = WrongButton();
    ASSERT_TRUE(Tap(wrong));
    EXPECT_FALSE(Tap(wrong));               // the button no longer takes taps
    game->AnswerButtonClicked(wrong);       // nor does a direct call for it
    EXPECT_EQ(game->playerWrong, 1);
    EXPECT_EQ(WordRow(48), Row(0, 1, -1));

    ASSERT_TRUE(TapRight());
    // The results of these repeats are not looked at; what matters is that the row and
    // wordAnswersPicked stay at one wrong and one right answer.
    TapRight();
    game->AnswerButtonClicked(RightButton());
    EXPECT_EQ(WordRow(48), Row(1, 1, 0));
    EXPECT_EQ(game->wordAnswersPicked, 2);
}

// --- Lemmas with two genders ---

// der/das Joghurt: either article is right, recorded as right, and the card names the other one.
TEST_F(QuizRound, VariantTakesEveryAcceptedArticleAsRightAndNamesTheOther)
{
    SetupWords({62, 63, 62, 1, 2, 3}); // der Joghurt, das Joghurt, der Joghurt again
    Start();
    struct Case {
        int32_t id;
        int tap;
        const char* note;
        QStringList row; // right, wrong, score after the tap
    };
    // Buttons 0, 1 and 2 stand for der, die and das. Each spelling variant is a word of its own
    // with its own row: tapping "der" for word 63 counts for 63, not for 62. Word 62 comes twice,
    // so its row reaches two right answers in the last case.
    for (const Case& tc : {Case{62, 2, "auch: das Joghurt", Row(1, 0, 1)},
                           Case{63, 0, "auch: der Joghurt", Row(1, 0, 1)},
                           Case{62, 0, "auch: das Joghurt", Row(2, 0, 2)}}) {
        // Word and button in one number, for example 622 for word 62 with button 2, because the
        // word alone would not tell the first case from the third.
        SCOPED_TRACE(tc.id * 10 + tc.tap);
        ASSERT_EQ(game->currentWord.index, tc.id);
        EXPECT_EQ(game->GetCorrectButtons().size(), 2);
        EXPECT_EQ(game->GetIncorrectButtons(), QList<int>{1}); // "die Joghurt" stays wrong
        EXPECT_EQ(game->Card()->SenseHintText()->Text(), ""); // one word: nothing to tell apart
        EXPECT_FALSE(game->Card()->WordPanelGenderNote()->IsActive());
        ASSERT_TRUE(Tap(tc.tap));
        EXPECT_EQ(game->playerWrong, 0);
        EXPECT_EQ(WordRow(tc.id), tc.row);
        EXPECT_TRUE(game->ShowNextWordButton()->Interactable());
        EXPECT_EQ(game->Card()->GenderNoteText()->Text(), tc.note);
        EXPECT_TRUE(game->Card()->WordPanelGenderNote()->IsActive());
        ASSERT_TRUE(Next());
    }
    // The next word has one gender: the line is gone.
    EXPECT_EQ(game->currentWord.index, 1);
    ASSERT_TRUE(TapRight());
    EXPECT_EQ(game->Card()->GenderNoteText()->Text(), "");
    EXPECT_FALSE(game->Card()->WordPanelGenderNote()->IsActive());
    // The three Joghurt showings and the word after them, each right at its first tap.
    EXPECT_EQ(game->playerRight, 4);
}

// der See, die See: only the asked word's article is right; its meaning shows while it is asked,
// the other word is named on the card, and a word of one gender shows neither.
TEST_F(QuizRound, HomographShowsItsMeaningBeforeTheAnswerAndNamesTheOtherWord)
{
    Play(106); // die See 48, das Teil 50, der Leiter 52, Leben 61, Kuh 39, Löwe 40
    struct Case {
        int32_t id;
        const char* hint;
        const char* note;
    };
    // The cases follow the order in which the round asks its words, since each pass ends by moving
    // on. The last one, a word without a namesake, has to show empty texts after three words that
    // had some, so leftovers would be seen.
    for (const Case& tc : {Case{48, "Meer", "nicht verwechseln: der See – Binnengewässer"},
                           Case{50, "Einzelstück, Bauteil", "nicht verwechseln: der Teil – Stück eines Ganzen"},
                           Case{52, "Chef, Vorgesetzter", "nicht verwechseln: die Leiter – Gerät mit Sprossen"},
                           Case{61, "", ""}}) {
        SCOPED_TRACE(tc.id);
        ASSERT_EQ(game->currentWord.index, tc.id);
        // Unlike the variants above, a homograph accepts a single article, that of the word being
        // asked.
        EXPECT_EQ(game->GetCorrectButtons(), QList<int>{game->currentWord.genus});
        EXPECT_EQ(game->Card()->SenseHintText()->Text(), tc.hint);
        EXPECT_FALSE(game->Card()->WordPanelGenderNote()->IsActive());
        ASSERT_TRUE(TapRight());
        EXPECT_EQ(game->Card()->SenseHintText()->Text(), tc.hint); // still there with the answer
        EXPECT_EQ(game->Card()->GenderNoteText()->Text(), tc.note);
        // The note is a plain C string; the std::string makes this a comparison of texts and not
        // of pointers.
        EXPECT_EQ(game->Card()->WordPanelGenderNote()->IsActive(), std::string(tc.note) != "");
        ASSERT_TRUE(Next());
    }
}

// Goes through the ways to end a round one after the other, the button, the key, CheckNextWord,
// EndRound and EndRoundFromMenu, after the first press has already ended it. The signal, the
// lesson row and the crown count all have to stay at one.
TEST_F(QuizRound, BeendenPressedTwiceRecordsTheCrownOnce)
{
    Play(106);
    QSignalSpy ended(game, &GameController::roundEnded);
    for (int i = 0; i < 6; ++i) {
        TapRight();
        if (i < 5)
            Next();
    }
    EXPECT_TRUE(Next());
    EXPECT_FALSE(Next());                   // the button stopped taking input at the first press
    EXPECT_FALSE(game->HandleKey(Qt::Key_Return));
    game->CheckNextWord();                  // a repeated press that reaches the controller
    game->EndRound();
    game->EndRoundFromMenu();
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(LessonRows(106), (std::vector<QStringList>{{"0", "0", "1"}}));
    EXPECT_EQ(m->prefs->GetGoldCrownsRecieved(), 1);
}

TEST_F(QuizRound, RoundLeftFromTheMenuGetsNoCrown)
{
    Play(106);
    TapRight();
    Next();
    ASSERT_TRUE(game->MenuButton()->Click());
    ASSERT_TRUE(game->MenuAbortButton()->Click());
    EXPECT_TRUE(game->AbortDisplay()->IsActive());
    // The abort dialogue takes the place of the menu instead of lying over it.
    EXPECT_FALSE(game->MenuDisplay()->IsActive());
    ASSERT_TRUE(game->AbortConfirmButton()->Click());
    EXPECT_TRUE(game->isRoundEnded);
    // -1 stands for a round without a result. It differs from grade 0, which a round played to its
    // end gets for too many wrong answers, and here no lesson row is written with it.
    EXPECT_EQ(m->dc->previousRoundResult, -1);
    EXPECT_TRUE(LessonRows(106).empty());
    EXPECT_TRUE(game->RoundEnd()->Crown(0)->IsActive());
    EXPECT_FALSE(game->AbortDisplay()->IsActive());
    EXPECT_TRUE(sound.OneShots().contains("lose"));
}

TEST_F(QuizRound, GradesByWrongAnswers)
{
    struct Case { int wrongTaps; int grade; };
    // The cases lie on both sides of the limits: no wrong answer gives 2, three still give 1, and
    // the fourth brings the grade down to 0.
    for (const Case& c : {Case{0, 2}, Case{3, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.wrongTaps);
        game = nullptr;
        Play(106);
        // Each wrong tap falls on a different word, because Next() moves on in between. Four are
        // possible within the six words, and PlayToEnd() then also answers the words that come
        // back.
        for (int i = 0; i < c.wrongTaps; ++i) {
            TapWrong();
            TapRight();
            Next();
        }
        PlayToEnd();
        EXPECT_EQ(m->dc->previousRoundResult, c.grade);
        EXPECT_EQ(game->RoundEnd()->WrongText()->Text(), QStringLiteral("Fehler: %1").arg(c.wrongTaps));
        game->Destroy();
    }
}

TEST_F(QuizRound, RoundWithoutWordsNeitherBreaksNorEarnsACrown)
{
    m->dc->round.Setup(QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("L"), 77, {});
    Start();
    EXPECT_EQ(game->Showings(), 0);
    // Whether the button accepts the tap is left open. The check fails just when a tap was
    // accepted and also counted as an answer, which must not happen without a word.
    EXPECT_FALSE(Tap(0) && game->wordAnswersPicked > 0);
    // No word means no last word and so no "beenden"; the menu's way out is used to end the round.
    game->EndRoundFromMenu();
    EXPECT_TRUE(game->isRoundEnded);
    EXPECT_EQ(m->dc->previousRoundResult, -1);
    EXPECT_TRUE(LessonRows(77).empty());
}

TEST_F(QuizRound, ProgressBarEasesTowardTheShareOfRightWordsAndItsFillShowsAboveFivePercent)
{
    QList<int32_t> ids;
    // With twenty words each right one is worth 1/20 = 0.05, so the first lands exactly on the
    // limit where the fill is still hidden and the second, at 0.1, lies above it.
    for (int i = 0; i < 20; ++i)
        ids.append(i);
    SetupWords(ids);
    Start();
    EXPECT_FALSE(game->ProgressBarFill()->IsActive());
    TapRight();
    EXPECT_DOUBLE_EQ(game->progressBarTargetValue, 0.05);
    EXPECT_FALSE(game->ProgressBarFill()->IsActive()); // 0.05 or less: hidden
    m->frames.Step(1, 0.1);
    // One frame of 0.1 s covers 4 x 0.1 = 0.4 of the distance, so the bar goes from 0 to 0.02 on
    // its way to 0.05.
    EXPECT_NEAR(game->ProgressBar()->Value(), 0.05 * 0.4, 1e-9); // (target - value) x 4 x frame time
    Next();
    TapRight();
    EXPECT_DOUBLE_EQ(game->progressBarTargetValue, 0.1);
    EXPECT_TRUE(game->ProgressBarFill()->IsActive());
    m->frames.StepSeconds(3.0);
    EXPECT_NEAR(game->ProgressBar()->Value(), 0.1, 1e-3);
    Next();
    TapWrong(); // a wrong first tap does not move the target
    TapRight();
    EXPECT_DOUBLE_EQ(game->progressBarTargetValue, 0.1);
}

TEST_F(QuizRound, ReloadAsksTheSameRoundAgain)
{
    Play(106);
    TapRight();
    ASSERT_EQ(m->screens.ActiveScreenName(), "Game");
    // Forgets the screens loaded while the round was set up, so the comparison below sees the
    // reload alone.
    m->loadedScreens.clear();
    game->ReloadGameScene();
    EXPECT_EQ(m->loadedScreens, QStringList{"Game"});
    // The round's data stays in the data controller, which is where the next controller finds the
    // same lesson.
    EXPECT_EQ(m->dc->round.lesson_id, 106);
}

// --- Ways on after the round ---

TEST_F(QuizRound, RoundEndOffersAgainNextLessonAndMenu)
{
    Play(105); // Natur 1; Natur 2 follows with 6 words
    PlayToEnd();
    RoundEndDisplay* end = game->RoundEnd();
    EXPECT_TRUE(end->NextLessonButton()->IsActive());
    m->loadedScreens.clear();
    ASSERT_TRUE(end->NextLessonButton()->Click());
    EXPECT_EQ(m->dc->round.lesson_id, 106);
    // The index counts from 0 within the chapter: Natur 1 is 0 and Natur 2 is 1.
    EXPECT_EQ(m->dc->previousRoundLessonIndex, 1);
    // A second press before the screen changes sets up the same next lesson, not the one after.
    game->PlayNextLesson();
    EXPECT_EQ(m->dc->previousRoundLessonIndex, 1);
    EXPECT_EQ(m->loadedScreens, (QStringList{"Game", "Game"}));
}

// Natur 2 closes its chapter, so there is no lesson to go on to. Playing again still has to work
// and keeps lesson 106.
TEST_F(QuizRound, NextLessonIsNotOfferedAfterTheLastLessonOfItsChapter)
{
    Play(106);
    PlayToEnd();
    EXPECT_FALSE(game->RoundEnd()->NextLessonButton()->IsActive());
    m->loadedScreens.clear();
    ASSERT_TRUE(game->RoundEnd()->PlayAgainButton()->Click());
    EXPECT_EQ(m->dc->round.lesson_id, 106);
    EXPECT_EQ(m->loadedScreens, QStringList{"Game"});
}

TEST_F(QuizRound, MenuButtonOfTheRoundEndLoadsTheMenu)
{
    Play(106);
    PlayToEnd();
    m->loadedScreens.clear();
    // This is the button on the round-end panel; the controller's own MenuButton() opens the pause
    // menu instead.
    ASSERT_TRUE(game->RoundEnd()->MenuButton()->Click());
    EXPECT_EQ(m->loadedScreens, QStringList{"MenuScreen"});
    EXPECT_TRUE(sound.OneShots().contains("backward"));
}

// --- The clock ---

TEST_F(QuizRound, ClockRunsOnlyWhileAWordIsAsked)
{
    // Set before Play() so that the round's first frame has this length too. The tolerance of 0.11
    // then allows for one frame more or less plus rounding, and 0.21 for two frames once two words
    // have been asked.
    m->frames.SetFrameTime(0.1);
    Play(106);
    m->frames.StepSeconds(2.0);
    EXPECT_NEAR(game->timeElapsed, 2.0, 0.11);
    TapRight();
    m->frames.StepSeconds(30.0); // reading the card
    EXPECT_NEAR(game->timeElapsed, 2.0, 0.11);
    Next();
    m->frames.StepSeconds(1.0);
    EXPECT_NEAR(game->timeElapsed, 3.0, 0.21);
    for (int i = 0; i < 5; ++i) {
        TapRight();
        Next();
    }
    m->frames.StepSeconds(10.0); // after the last word, before "beenden"
    EXPECT_NEAR(game->timeElapsed, 3.0, 0.21);
    Next();
    EXPECT_EQ(game->RoundEnd()->TimeText()->Text(), "Zeit: 0:03");
}

TEST_F(QuizRound, ClockStandsWhileAnythingCoversTheRound)
{
    // How to cover the round and how to uncover it again. Every case runs through the same steps:
    // the clock has to stop on opening, stand for five seconds and go on from the same value after
    // closing.
    struct Case {
        const char* what;
        std::function<void(GameController*)> open;
        std::function<void(GameController*)> close;
    };
    // The abort dialogue is reached through the pause menu, and cancelling it leads back there, so
    // its case also has to resume from the menu before the clock may run.
    const std::vector<Case> cases = {
        {"pause menu", [](GameController* g) { g->MenuButton()->Click(); },
         [](GameController* g) { g->MenuResumeButton()->Click(); }},
        {"help panel", [](GameController* g) { g->HelpButton()->Click(); },
         [](GameController* g) { g->HelpCloseButton()->Click(); }},
        {"abort dialogue", [](GameController* g) { g->MenuButton()->Click(); g->MenuAbortButton()->Click(); },
         [](GameController* g) { g->AbortCancelButton()->Click(); g->MenuResumeButton()->Click(); }},
        {"word feedback", [](GameController* g) { g->WordFeedbackDialogueOpen(); },
         [](GameController* g) { g->WordFeedbackDialogueClose(); }},
        {"heart dialogue", [](GameController* g) { g->OpenModal(g->HeartInfoDialogue()); },
         [](GameController* g) { g->CloseModal(g->HeartInfoDialogue()); }},
        {"deep-link import", [](GameController* g) { g->SetPauseGameFromDeeplink(true); },
         [](GameController* g) { g->SetPauseGameFromDeeplink(false); }},
        {"inactive window", [](GameController* g) { g->ReportWindowActive(false); },
         [](GameController* g) { g->ReportWindowActive(true); }},
    };
    m->frames.SetFrameTime(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(106);
        m->frames.StepSeconds(1.0);
        const double before = game->timeElapsed;
        c.open(game);
        EXPECT_FALSE(game->ClockRunning());
        m->frames.StepSeconds(5.0);
        // Practically no tolerance here: a single counted frame would already add 0.1 s. After
        // closing, one frame of difference is allowed again.
        EXPECT_NEAR(game->timeElapsed, before, 1e-9);
        c.close(game);
        EXPECT_TRUE(game->ClockRunning());
        m->frames.StepSeconds(1.0);
        EXPECT_NEAR(game->timeElapsed, before + 1.0, 0.11);
        game->Destroy();
    }
}

TEST_F(QuizRound, ClosingTheHelpKeepsThePauseOfTheMenu)
{
    m->frames.SetFrameTime(0.1);
    Play(106);
    ASSERT_TRUE(game->MenuButton()->Click());
    EXPECT_TRUE(game->isPaused);
    // Now two things cover the round at once. Closing the upper one must not lift the pause that
    // the lower one still needs, which a plain on and off switch for isPaused would do.
    ASSERT_TRUE(game->MenuHelpButton()->Click());
    EXPECT_TRUE(game->HelpDisplay()->IsActive());
    EXPECT_TRUE(game->isPaused);
    ASSERT_TRUE(game->HelpCloseButton()->Click());
    EXPECT_TRUE(game->isPaused); // the menu is still open
    m->frames.StepSeconds(3.0);
    EXPECT_EQ(game->timeElapsed, 0.1); // the first frame only
    ASSERT_TRUE(game->MenuResumeButton()->Click());
    EXPECT_FALSE(game->isPaused);
    m->frames.StepSeconds(1.0);
    EXPECT_NEAR(game->timeElapsed, 1.1, 0.11);
}

TEST_F(QuizRound, WindowStateOfTheApplicationIsFollowed)
{
    Play(106);
    ASSERT_TRUE(game->ClockRunning());
    // Sends the application's own signal in place of a real change of focus, which checks that the
    // controller is connected to it. The case above calls ReportWindowActive directly and would
    // pass without that connection.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(game->WindowActive());
    EXPECT_FALSE(game->ClockRunning());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(game->ClockRunning());
}

// --- Dialogues block the round ---

TEST_F(QuizRound, OpenDialoguesBlockTheAnswerButtonsAndTheirKeys)
{
    Play(106);
    ASSERT_TRUE(game->MenuButton()->Click());
    EXPECT_FALSE(TapRight());
    // The digit keys count from 1 and the buttons from 0, so key 1 belongs to button 0. The mouse
    // and the key are refused alike, and neither leaves a picked answer behind.
    EXPECT_FALSE(game->HandleKey(Qt::Key_1 + RightButton()));
    EXPECT_EQ(game->wordAnswersPicked, 0);
    EXPECT_TRUE(game->HandleKey(Qt::Key_Escape)); // closes the menu
    EXPECT_FALSE(game->MenuDisplay()->IsActive());
    game->WordFeedbackDialogueOpen();
    EXPECT_FALSE(TapRight());
    m->frames.StepSeconds(0.5); // faded in
    EXPECT_TRUE(game->HandleKey(Qt::Key_Escape));
    EXPECT_FALSE(game->WordFeedback()->IsOpen());
    // The same tap that was refused under both dialogues is accepted now, so nothing of them is
    // left blocking the round.
    EXPECT_TRUE(TapRight());
}

TEST_F(QuizRound, WordFeedbackDimsTheScreenAndFadesItsPanel)
{
    Play(106);
    EXPECT_FALSE(game->WordFeedback()->OpenButton()->Click()); // on the card, closed while asking
    TapRight();
    ASSERT_TRUE(game->WordFeedback()->OpenButton()->Click());
    EXPECT_EQ(fader->SortOrder(), 1);
    EXPECT_EQ(fader->AlphaTarget(), 0.3);
    // Half a second is enough for the fade to finish. On the way out the panel has to become
    // inactive as well, since a merely transparent one would still be there to take input.
    m->frames.StepSeconds(0.5);
    EXPECT_EQ(game->WordFeedback()->Group()->Alpha(), 1.0);
    EXPECT_TRUE(game->WordFeedback()->Group()->IsActive());
    ASSERT_TRUE(game->WordFeedback()->CloseButton()->Click());
    m->frames.StepSeconds(0.5);
    EXPECT_FALSE(game->WordFeedback()->Group()->IsActive());
    EXPECT_EQ(fader->AlphaTarget(), 0.0);
}

// --- Keys ---

TEST_F(QuizRound, KeyboardRoundRecordsTheSameAsTheMouseRound)
{
    // Plays a round by keys alone with one mistake, on the second showing. The wrong digit carries
    // the keypad modifier and the right one does not, and moving on uses Space after odd showings
    // and Return after even ones, so both kinds of each are covered. The guard ends the loop if a
    // key stops working.
    auto playByKeys = [this] {
        for (int guard = 0; guard < 50 && !game->isRoundEnded; ++guard) {
            if (game->Showings() == 2 && game->wordAnswersPicked == 0)
                game->HandleKey(Qt::Key_1 + WrongButton(), Qt::KeypadModifier);
            // A wrong answer leaves the word open, so the second showing gets its right answer
            // here in the same pass.
            if (!game->isPausedBetweenWords)
                game->HandleKey(Qt::Key_1 + RightButton());
            game->HandleKey(game->Showings() % 2 ? Qt::Key_Space : Qt::Key_Return);
        }
    };
    // The same plan by taps: the mistake has to fall on the same showing, or the two rounds could
    // not be compared.
    auto playByMouse = [this] {
        for (int guard = 0; guard < 50 && !game->isRoundEnded; ++guard) {
            if (game->Showings() == 2 && game->wordAnswersPicked == 0)
                TapWrong();
            if (!game->isPausedBetweenWords)
                TapRight();
            Next();
        }
    };
    std::vector<std::vector<QStringList>> results;
    for (const auto& play : {std::function<void()>(playByMouse), std::function<void()>(playByKeys)}) {
        // Clears the counts of the round before; otherwise the second round would add to them and
        // the rows would differ.
        m->stats->DropWordStatsTable();
        Play(106);
        ShownWords shown(game);
        play();
        std::vector<QStringList> r = Rows(m->statsPath, QStringLiteral("SELECT word_id, right, wrong FROM stats_words ORDER BY word_id"));
        QStringList order;
        for (int32_t id : shown.ids)
            order << QString::number(id);
        // The order of the words and the result are appended to the database rows, so one
        // comparison covers everything.
        r.push_back(order);
        r.push_back({QString::number(m->dc->previousRoundResult), QString::number(game->Showings())});
        results.push_back(r);
        game->Destroy();
    }
    EXPECT_EQ(results[0], results[1]);
    // Silver for the one mistake, and 6 words + 1 repeat = 7 showings. This fixed value also
    // catches two rounds that fail in the same way.
    EXPECT_EQ(results[1].back(), (QStringList{"1", "7"}));
}

TEST_F(QuizRound, KeysForTheCasePanelsAndTheHelp)
{
    Play(106);
    EXPECT_FALSE(game->HandleKey(Qt::Key_K)); // the card is closed while the word is asked
    game->HandleKey(Qt::Key_1 + RightButton());
    EXPECT_TRUE(game->HandleKey(Qt::Key_K));
    EXPECT_TRUE(game->Card()->Cases()->KasusPanelsVisible());
    EXPECT_TRUE(game->HandleKey(Qt::Key_F1));
    EXPECT_TRUE(game->HelpDisplay()->IsActive());
    EXPECT_FALSE(game->HandleKey(Qt::Key_K)); // under the help
    EXPECT_TRUE(game->HandleKey(Qt::Key_Escape));
    EXPECT_FALSE(game->HelpDisplay()->IsActive());
    // With nothing left to close, Escape opens the pause menu; the press before it closed the
    // help.
    EXPECT_TRUE(game->HandleKey(Qt::Key_Escape));
    EXPECT_TRUE(game->MenuDisplay()->IsActive());
    EXPECT_TRUE(game->HandleKey(Qt::Key_F1)); // help over the menu
    EXPECT_TRUE(game->HelpDisplay()->IsActive());
    // A key without a meaning is reported as not handled.
    EXPECT_FALSE(game->HandleKey(Qt::Key_A));
}

// --- Streaks and Tovik ---

TEST_F(QuizRound, TovikCelebratesStreaksOfFiveTenAndFifteen)
{
    QList<int32_t> ids;
    // Seventeen words leave two after the streak of fifteen. That matters because a streak
    // completed on the last word is not celebrated.
    for (int i = 0; i < 17; ++i)
        ids.append(i);
    struct Case {
        bool tovik;
        QStringList shown;
    };
    for (const Case& c : {Case{true, {"5 in Folge!", "10 in Folge!", "15 in Folge!"}}, Case{false, {}}}) {
        SCOPED_TRACE(c.tovik);
        m->prefs->SetTovik(c.tovik);
        SetupWords(ids);
        Start();
        QStringList shown;
        // Tovik's text is noted at the moment his panel becomes active, so an appearance at the
        // wrong time or a second one would also end up in the list. With the game as context, the
        // connection ends together with it.
        QObject::connect(game->Tovik()->TovikPanel(), &GameObject::activeChanged, game, [&] {
            if (game->Tovik()->TovikPanel()->IsActive())
                shown << game->Tovik()->StreakText()->Text();
        });
        for (int i = 0; i < 17 && !game->isRoundEnded; ++i) {
            TapRight();
            // Just past the half second that Tovik waits after the answer, so he is on screen if
            // he is coming at all.
            m->frames.StepSeconds(0.6);
            if (game->Tovik()->IsShown()) {
                EXPECT_FALSE(Next()); // the backdrop covers the round
                game->Tovik()->TovikBackgroundButton()->Click();
                m->frames.StepSeconds(0.3);
                EXPECT_FALSE(game->Tovik()->IsShown());
            }
            Next();
        }
        EXPECT_EQ(shown, c.shown);
        game->Destroy();
    }
}

TEST_F(QuizRound, StreakEndsWithAWrongTapAndShowsNothingOnTheLastWord)
{
    Play(106);
    // Word 1 right, word 2 wrong (it comes back last), words 3 to 6 right: streak 4; word 2 right
    // at its second showing makes the streak 5 on the last word: nothing is shown.
    TapRight();
    Next();
    TapWrong();
    TapRight();
    EXPECT_EQ(game->playerStreak, 0);
    Next();
    for (int i = 0; i < 4; ++i) {
        TapRight();
        Next();
    }
    TapRight();
    EXPECT_EQ(game->playerStreak, 5);
    // The pool still holds the word on screen, so a size of 1 means that no other word follows.
    EXPECT_EQ(game->WordPool().size(), 1);
    m->frames.StepSeconds(1.0);
    EXPECT_FALSE(game->Tovik()->IsShown());
    EXPECT_FALSE(game->Tovik()->ShowPending());
}

TEST_F(QuizRound, MovingOnCancelsTovikBeforeHeAppears)
{
    // This lesson has ten words, so the fifth right answer is not the last one and Tovik may come.
    SetupLesson(100);
    Start();
    for (int i = 0; i < 5; ++i) {
        TapRight();
        if (i < 4)
            Next();
    }
    EXPECT_TRUE(game->Tovik()->ShowPending());
    ASSERT_TRUE(Next()); // at once, within the half second
    EXPECT_FALSE(game->Tovik()->ShowPending());
    // Far longer than his delay: a start that had merely been forgotten and not cancelled would
    // bring him up over the next word by now.
    m->frames.StepSeconds(2.0);
    EXPECT_FALSE(game->Tovik()->IsShown());
    EXPECT_TRUE(TapRight()); // nothing covers the next word
}

TEST_F(QuizRound, TovikLeavesByHimselfAfterHisAnimation)
{
    SetupLesson(100);
    Start();
    for (int i = 0; i < 5; ++i) {
        TapRight();
        if (i < 4)
            Next();
    }
    m->frames.StepSeconds(0.6);
    EXPECT_TRUE(game->Tovik()->IsShown());
    EXPECT_EQ(game->Tovik()->Anim()->CurrentState(), "Show");
    EXPECT_FALSE(game->ClockRunning());
    // Nobody touches the backdrop here; the time alone has to end the animation, hide him and free
    // the next-word button.
    m->frames.StepSeconds(3.0);
    EXPECT_FALSE(game->Tovik()->IsShown());
    EXPECT_EQ(game->Tovik()->Anim()->CurrentState(), "Hidden");
    EXPECT_TRUE(Next());
}

// --- The tutorial round ---

class RecordingTutorial : public GameTutorial {
public:
    int MyGameStep() const override { return 0; }
    // Both calls are just counted and open nothing, so the test can tell that the controller looks
    // for the dialogues once and shows the step once.
    void FindDialoguesInGame(GameController*) override { ++found; }
    void ShowCurrentStepGame() override { ++shown; }
    int found = 0;
    int shown = 0;
};

// Swaps every position with the last: "Zeitung" (third in the lesson) moves away from third.
class SwapWithLastChance : public Chance {
public:
    int Range(int, int maxExclusive) override { return maxExclusive - 1; }
};

TEST_F(QuizRound, TutorialRoundAsksZeitungThird)
{
    SwapWithLastChance swap;
    // Put in place before the lesson is set up and the controller is built, so the draws for the
    // word order come from it and are the same in every run.
    ScopedChance use(&swap);
    for (bool withTutorial : {false, true}) {
        SCOPED_TRACE(withTutorial);
        // Set again for each pass, so that the second round counts as a tutorial round whatever
        // the first one stored.
        m->prefs->SetTutorialGameDone(false);
        RecordingTutorial tutorial;
        SetupLesson(100);
        fader = new FullscreenFaderHelper();
        GameCollaborators c;
        c.dataController = m->dc;
        c.statistics = m->stats;
        c.prefs = m->prefs;
        c.audio = audio;
        c.fader = fader;
        // Built by hand and not by Start(), because the tutorial has to be attached before the
        // first frame runs.
        game = new GameController(nullptr, c);
        if (withTutorial)
            game->SetTutorial(&tutorial);
        // Connected before the first frame, so this time the first word is recorded too and ids[2]
        // really is the third word.
        ShownWords shown(game);
        m->frames.Step();
        EXPECT_TRUE(game->isTutorial);
        EXPECT_EQ(m->prefs->GetHeart(), 3);
        TapRight();
        Next();
        TapRight();
        Next();
        ASSERT_EQ(shown.ids.size(), 3);
        EXPECT_EQ(shown.ids[2], 6) << "Zeitung is word 6";
        // Zeitung comes third in both passes, but the popup and the tutorial's calls need an
        // attached tutorial.
        EXPECT_EQ(game->TutorialRulesPopup()->IsActive(), withTutorial);
        EXPECT_EQ(tutorial.found, withTutorial ? 1 : 0);
        EXPECT_EQ(tutorial.shown, withTutorial ? 1 : 0);
        // The tutorial is a local of this pass and dies with it, so the controller has to let go
        // of the pointer first.
        game->SetTutorial(nullptr);
        game->Destroy();
        m->frames.Step();
    }
}

TEST_F(QuizRound, RoundWithoutTutorialKeepsTheShuffledOrder)
{
    SwapWithLastChance swap;
    ScopedChance use(&swap);
    Play(100);
    ShownWords shown(game);
    TapRight();
    Next();
    TapRight();
    Next();
    // The counterpart to the test above, with the same draws. The recorder starts after the first
    // word, so its last entry is the third word; Zeitung was moved away from there and nothing
    // brings it back.
    EXPECT_NE(shown.ids.last(), 6);
}

// --- Sounds ---

TEST_F(QuizRound, EverySoundOfTheRoundIsAShippedClip)
{
    Play(106);
    const QString sounds = qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR") + QStringLiteral("/data/sounds/");
    // Collects the clip names from the controller's own fields, so a renamed clip without its file
    // is noticed here and not as silence during a round.
    QStringList clips = {game->a_GameStart, game->a_GameOverWin, game->a_GameOverLose, game->a_AnswerWrong,
                         game->a_NextWord, game->a_ToggleMenu, game->a_CasusButtonShow, game->a_CasusButtonHide,
                         game->a_Replay, game->a_ReturnToMenu, audio->experienceClip};
    for (const QString& clip : game->a_AnswerCorrect)
        clips << clip;
    for (const QString& clip : clips)
        EXPECT_TRUE(QFile::exists(sounds + clip + QStringLiteral(".wav"))) << clip.toStdString();
    // The start sound has to be the first one played, before that of any answer.
    EXPECT_EQ(sound.OneShots().first(), game->a_GameStart);
}

TEST_F(QuizRound, WrongTapPlaysItsSoundAndFlashes)
{
    Play(106);
    // Drops the sounds of the start of the round, so the list has to hold exactly the one sound of
    // the tap.
    sound.Clear();
    TapWrong();
    EXPECT_EQ(sound.OneShots(), QStringList{"wrong"});
    EXPECT_TRUE(game->FlashRef()->screenIsFlashing);
    sound.Clear();
    TapRight();
    EXPECT_EQ(sound.OneShots(), QStringList{"right"});
}

} // namespace
