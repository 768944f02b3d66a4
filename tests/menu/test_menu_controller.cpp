// The menu's controller over the fixture content: levels and their book-area states, back and
// home, starting a lesson, the own-lessons and the dynamic chapter, the lesson information with
// its word list and statistics, "Neue Wörter", the walk back to the lesson just played with the
// crown flight, stale positions, crowns and fractions on the buttons, the profile's figures and the
// keyboard.
#include "menu_support.h"

#include "platform/chance.h"

#include <QRegularExpression>
#include <QMap>
#include <QSet>

using namespace gv;
using gv::test::MenuFixture;

namespace {

// Joins the GoogleTest fixture with the menu's own. Tests put statistics, settings and stored
// positions in place first and then call Open, because the screen takes them up as it builds. Time
// moves on when a test steps a frame or calls RunFor, so whatever is checked right after a click
// is what the call itself did.
class MenuTest : public ::testing::Test, public MenuFixture {
protected:
    // Counts over the whole recording, not since the last check. Tests therefore compare running
    // totals, or take the count beforehand and look for a difference.
    int OneShotCount(const QString& clip) const { return int(sound.OneShots().count(clip)); }
    // Lists the book area's triggers that are set and not yet consumed, in the order of this loop
    // rather than the order of setting. Comparing the result with a one-element list proves two
    // things at once: the expected trigger is set and none of the other three is.
    QStringList SetTriggers() const
    {
        QStringList set;
        for (const char* t : {"ToBook", "ToChapter", "ToLesson", "ToLessonInfo"})
            if (menu->BookAnimator()->IsTriggerSet(QString::fromLatin1(t)))
                set << QString::fromLatin1(t);
        return set;
    }
    // A running total over the test: a second start of a round shows as 2, even if the first one
    // was wanted.
    int GameLoads() const { return int(m->loadedScreens.count(QStringLiteral("Game"))); }
};

// --- Levels ---------------------------------------------------------------------------------------

TEST_F(MenuTest, LevelsGoDownAndUpWithExactlyOneStateTriggerEach)
{
    Open();
    ASSERT_EQ(menu->BookButtons().size(), m->dc->allBooks.size());
    EXPECT_EQ(menu->MyMenuLevel, 0);
    EXPECT_EQ(menu->BookAnimator()->CurrentState(), QStringLiteral("Books"));

    // BookIndex turns a book's id into its position in allBooks. Buttons, currentBookIndex and the
    // crown fractions all work with the position, so ids must be converted first.
    const int a1 = BookIndex(1);
    ASSERT_TRUE(BookButton(a1)->ButtonMain()->Click());
    // Must be read before the next frame. The step below lets the animator consume the trigger and
    // change its state, after which the list is empty.
    EXPECT_EQ(SetTriggers(), QStringList{QStringLiteral("ToChapter")});
    EXPECT_EQ(menu->MyMenuLevel, 1);
    EXPECT_EQ(menu->currentBookIndex, a1);
    EXPECT_TRUE(BookButton(a1)->Outlined());
    EXPECT_EQ(menu->ChapterButtons().size(), m->dc->allBooks[a1].chapters.size());
    EXPECT_EQ(menu->ChapterPanelText()->Text(), QStringLiteral("A1"));
    EXPECT_TRUE(menu->CgButtonsChapterLesson()->IsActive());
    EXPECT_EQ(OneShotCount(QStringLiteral("forward")), 1);
    m->frames.Step();
    EXPECT_EQ(menu->BookAnimator()->CurrentState(), QStringLiteral("Chapters"));
    EXPECT_TRUE(SetTriggers().isEmpty());

    ASSERT_TRUE(ChapterButton(0)->ButtonMain()->Click());
    EXPECT_EQ(SetTriggers(), QStringList{QStringLiteral("ToLesson")});
    EXPECT_EQ(menu->MyMenuLevel, 2);
    // The chapter's two lessons and its hardest-words lesson, built before the call returned.
    ASSERT_EQ(menu->LessonButtons().size(), 3);
    EXPECT_EQ(menu->LessonButtons()[2]->Name(), QStringLiteral("Deine schwierigsten Wörter"));
    EXPECT_EQ(menu->LessonPanelText()->Text(), QStringLiteral("A1\nAlltag"));
    // Long enough for the change of state and its entrance: "enter" has then run to 1.0. A single
    // step is enough for the state alone, as the book level above shows.
    RunFor(0.3);
    EXPECT_EQ(menu->BookAnimator()->CurrentState(), QStringLiteral("Lessons"));
    EXPECT_DOUBLE_EQ(menu->BookAnimator()->Value(QStringLiteral("enter")), 1.0);

    // The pointer is kept to prove identity after going up. A rebuilt button with the same content
    // would not pass the comparison below.
    Menu_Button* lessonBefore = LessonButton(0);
    ASSERT_TRUE(menu->BackButtonRef()->Click());
    EXPECT_EQ(menu->MyMenuLevel, 1);
    EXPECT_EQ(SetTriggers(), QStringList{QStringLiteral("ToChapter")});
    EXPECT_EQ(OneShotCount(QStringLiteral("backward")), 1);
    // Going up keeps the indices and the built buttons.
    EXPECT_EQ(menu->currentChapterIndex, 0);
    EXPECT_EQ(LessonButton(0), lessonBefore);
    ASSERT_TRUE(menu->BackButtonRef()->Click());
    EXPECT_EQ(menu->MyMenuLevel, 0);
    EXPECT_FALSE(menu->CgButtonsChapterLesson()->IsActive());
    // Up at the book level: the sound, nothing else.
    menu->TraverseHierarchy(QStringLiteral("up"), -1);
    EXPECT_EQ(menu->MyMenuLevel, 0);
    EXPECT_EQ(OneShotCount(QStringLiteral("backward")), 3);
}

TEST_F(MenuTest, TheSameBookKeepsItsChaptersAnotherRebuildsAndResetsThePositions)
{
    Open();
    const int a1 = BookIndex(1), a2 = BookIndex(2);
    GoTo(1, 101);
    Menu_Button* chapter = ChapterButton(0);
    menu->BackButton();
    menu->BackButton();
    // Choosing the book that is already current must keep its chapter buttons and the chosen
    // chapter. Only a different book, further down, throws both away.
    ASSERT_TRUE(BookButton(a1)->ButtonMain()->Click());
    EXPECT_EQ(ChapterButton(0), chapter);
    EXPECT_EQ(menu->currentChapterIndex, 0);
    menu->BackButton();
    ASSERT_TRUE(BookButton(a2)->ButtonMain()->Click());
    EXPECT_NE(ChapterButton(0), chapter);
    EXPECT_EQ(menu->ChapterButtons().size(), m->dc->allBooks[a2].chapters.size());
    EXPECT_TRUE(menu->LessonButtons().isEmpty());
    // -1 means nothing chosen. Positions belong to one book, so carrying chapter 0 of A1 over to
    // A2 would point at a chapter the user has not picked there.
    EXPECT_EQ(menu->currentChapterIndex, -1);
    EXPECT_EQ(menu->currentLessonIndex, -1);
    EXPECT_FALSE(BookButton(a1)->Outlined());
    EXPECT_TRUE(BookButton(a2)->Outlined());
}

TEST_F(MenuTest, EmptyChaptersCannotBeChosenExceptTheOwnLessonsChapter)
{
    const int a2 = BookIndex(2);
    // Emptied before Open, so the chapter button is built from a chapter that already has no
    // lessons.
    m->dc->allBooks[a2].chapters[1].lessons.clear();
    Open();
    ASSERT_TRUE(BookButton(a2)->ButtonMain()->Click());
    EXPECT_FALSE(ChapterButton(1)->ButtonMain()->CanClick());
    // This call does not pass through the button, so the controller has to refuse the empty
    // chapter itself. A disabled button alone would let the level change to 2 here.
    menu->TraverseHierarchy(QStringLiteral("down"), 1);   // not even directly
    EXPECT_EQ(menu->MyMenuLevel, 1);
    menu->BackButton();

    const int own = BookIndex(9999);
    ASSERT_TRUE(BookButton(own)->ButtonMain()->Click());
    // The own-lessons book shows no progress bars on its chapters.
    EXPECT_FALSE(ChapterButton(0)->MySlider()->IsActive());
    EXPECT_TRUE(ChapterButton(0)->ButtonMain()->CanClick());
    // This chapter is as empty as the one refused above, yet it must open, since it is the place
    // where the first own lesson is created.
    ASSERT_TRUE(ChapterButton(ChapterIndex(own, 99991))->ButtonMain()->Click());
    EXPECT_EQ(menu->MyMenuLevel, 2);
    EXPECT_TRUE(menu->isUserLesson);
    EXPECT_TRUE(menu->LessonButtons().isEmpty());
    EXPECT_TRUE(menu->CgButtonsChapterUserLesson()->IsActive());
    EXPECT_TRUE(menu->LessonButtonUserCreate()->IsActive());
    // The remaining count is the limit of ten less the lessons present: 10 - 0 = 10 here, and 10 -
    // 9 = 1 in the next test, where the noun turns singular.
    EXPECT_EQ(menu->LessonButtonUserCreateMaxLessons()->Text(), QStringLiteral("Du kannst noch 10 eigene Übungen hinzufügen."));
    // The create control is a seam for the own-lesson dialogues.
    int asked = 0;
    QObject::connect(menu, &MenuScreenController::ownLessonCreateRequested, [&] { ++asked; });
    ASSERT_TRUE(menu->LessonButtonUserCreate()->Click());
    EXPECT_EQ(asked, 1);
    // The flag is set by the click itself, with no dialogue attached to the signal. While it is
    // set, going back only clears it, so leaving the chapter takes a second call.
    EXPECT_TRUE(menu->importantPopupOpen);
    menu->BackButton();   // the creation dialogue goes first
    EXPECT_FALSE(menu->importantPopupOpen);
    EXPECT_EQ(menu->MyMenuLevel, 2);
    menu->BackButton();
    EXPECT_FALSE(menu->CgButtonsChapterUserLesson()->IsActive());
    EXPECT_FALSE(menu->isUserLesson);
}

TEST_F(MenuTest, OwnLessonsShowTheirOwnCrownsAndTheRemainingCount)
{
    for (int i = 0; i < 9; ++i)
        m->AddUserLesson(QStringLiteral("Meine %1").arg(i + 1), {1, 2, 3, 4, 5, 6});
    // The lessons just added reach the book data through this load, so it has to run before Open
    // builds the buttons.
    m->LoadCurriculum();
    Open();
    GoTo(9999, 99991);
    // Nine buttons for nine lessons: unlike an ordinary chapter, this one gets no hardest-words
    // lesson at its end.
    ASSERT_EQ(menu->LessonButtons().size(), 9);
    EXPECT_TRUE(LessonButton(0)->IsUserButton());
    EXPECT_TRUE(LessonButton(0)->UserButtonDelete()->IsActive());
    EXPECT_EQ(menu->LessonButtonUserCreateMaxLessons()->Text(), QStringLiteral("Du kannst noch 1 eigene Übung hinzufügen."));
    int deleteAsked = -1;
    // The signal carries the position of the lesson in the list, not its id.
    QObject::connect(menu, &MenuScreenController::ownLessonDeleteRequested, [&](int i) { deleteAsked = i; });
    ASSERT_TRUE(LessonButton(3)->UserButtonDelete()->Click());
    EXPECT_EQ(deleteAsked, 3);
    // The delete click above only asked. With nine lessons still stored, this tenth uses up the
    // limit; had the click removed one, the text below would still offer one more.
    m->AddUserLesson(QStringLiteral("Meine 10"), {1, 2, 3, 4, 5, 6});
    m->LoadCurriculum();
    Open();
    GoTo(9999, 99991);
    EXPECT_EQ(menu->LessonButtonUserCreateMaxLessons()->Text(), QStringLiteral("Du kannst keine weiteren eigenen Übungen hinzufügen."));
    EXPECT_FALSE(menu->LessonButtonUserCreate()->CanClick());
    EXPECT_FALSE(menu->UserLessonAddButton()->Interactable());
}

TEST_F(MenuTest, TheDynamicChapterIsComputedWhenEntered)
{
    // One answer for each of the fifteen words of the random lesson. They have to be in place
    // before GoTo, because entering the chapter draws the words.
    ScriptedChance dice({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    // Declared after the dice and so destroyed before them; the scripted source outlives the
    // object that refers to it.
    ScopedChance use(&dice);
    Open();
    GoTo(9999, 99992);
    // Random, best and worst words, and the repetition lesson.
    ASSERT_EQ(menu->LessonButtons().size(), 4);
    const QList<Lesson>& lessons = m->dc->currentChapterData.lessons;
    EXPECT_EQ(lessons[0].id, 999921);
    EXPECT_EQ(lessons[3].id, DataController::repetitionLessonId);
    // The repetition lesson keeps its button even with nothing to repeat. It says so in its detail
    // text and refuses to play, whereas the empty lessons below show a plain count of zero.
    EXPECT_FALSE(LessonButton(3)->PlayButton()->CanClick());
    EXPECT_EQ(LessonButton(3)->DetailText()->Text(), QStringLiteral("Noch keine Wörter zum Wiederholen"));
    EXPECT_EQ(lessons[0].lessonWords.size(), 15);
    EXPECT_TRUE(LessonButton(0)->PlayButton()->CanClick());
    // No answers yet: the best and worst words lessons are empty and cannot be played.
    EXPECT_TRUE(lessons[1].lessonWords.isEmpty());
    EXPECT_FALSE(LessonButton(1)->PlayButton()->CanClick());
    EXPECT_EQ(LessonButton(1)->DetailText()->Text(), QStringLiteral("0 Wörter"));
}

// --- Starting a round -------------------------------------------------------------------------------

TEST_F(MenuTest, ThePlayControlStartsTheRoundOnceAndSmallLessonsNever)
{
    Open();
    GoTo(2, 203);   // "Kurze Übung": 5 words
    // Turns the lesson id into the position of its button. A negative result means the lesson is
    // not shown, so the test stops before using it as an index.
    const int small = ShownLessonIndex(107);
    ASSERT_GE(small, 0);
    EXPECT_FALSE(LessonButton(small)->PlayButton()->CanClick());
    // Goes round the disabled button, so the refusal must also sit in the controller. No screen
    // may be loaded and no load may be left pending.
    menu->TraverseHierarchy(QStringLiteral("down"), small);   // even when asked directly
    EXPECT_EQ(GameLoads(), 0);
    EXPECT_FALSE(menu->LoadPending());
    menu->BackButton();
    ASSERT_TRUE(ChapterButton(ChapterIndex(BookIndex(2), 201))->ButtonMain()->Click());
    // The way down has already played this sound, so its count is taken first. Starting a round
    // must add nothing to it and must leave the level at 2.
    const int forward = OneShotCount(QStringLiteral("forward"));
    ASSERT_TRUE(LessonButton(0)->PlayButton()->Click());
    EXPECT_EQ(GameLoads(), 1);
    EXPECT_EQ(m->dc->round.lesson_id, 103);
    EXPECT_EQ(menu->MyMenuLevel, 2);
    EXPECT_EQ(OneShotCount(QStringLiteral("forward")), forward);
    // Starting the round leaves the note for the way back: the flag and the lesson's position. The
    // next Open uses them to walk to this lesson, which is what ReturnWalkTest relies on.
    EXPECT_TRUE(m->dc->traverseToPreviousLesson);
    EXPECT_EQ(m->dc->previousRoundLessonIndex, 0);
    // A second tap before the screen has changed loads nothing more.
    menu->StartGame();
    // Lesson 0 can be played and would load the game on its own. What stops it is the round
    // already started, so the total stays at 1.
    menu->TraverseHierarchy(QStringLiteral("down"), 0);
    EXPECT_EQ(GameLoads(), 1);
}

// --- Lesson information -----------------------------------------------------------------------------

TEST_F(MenuTest, LessonInformationListsTheWordsWithArticlesAndStatistics)
{
    // Switched on explicitly, because the rows carry their counts only with this setting; the next
    // test shows the same list without it.
    m->prefs->SetWordStats(true);
    m->stats->StatsWordUpdate(2, true);
    m->stats->StatsWordUpdate(2, true);
    m->stats->StatsWordUpdate(2, false);
    // The grades are 0 for bronze, 1 for silver and 2 for gold. Two rounds with 0 and one with 2
    // give the counts 2, 0 and 1 checked below.
    m->stats->StatsLessonUpdate(100, 0);
    m->stats->StatsLessonUpdate(100, 0);
    m->stats->StatsLessonUpdate(100, 2);
    m->LoadCurriculum();
    Open();
    GoTo(1, 101);
    ASSERT_TRUE(LessonButton(0)->ButtonMain()->Click());
    EXPECT_TRUE(menu->LessonInfoShown());
    // Shown and open are two states. Shown is true from the click on, open only after the entrance
    // has ended, and the list takes no input in between.
    EXPECT_FALSE(menu->LessonInfoOpen());
    EXPECT_EQ(SetTriggers(), QStringList{QStringLiteral("ToLessonInfo")});
    LessonInfoManager* info = menu->LessonInfo();
    EXPECT_FALSE(info->ListInteractive());
    RunFor(0.3);
    EXPECT_TRUE(menu->LessonInfoOpen());
    EXPECT_TRUE(info->ListInteractive());
    ASSERT_EQ(info->WordCount(), 10);
    EXPECT_EQ(info->LessonInfoText()->Text(), QStringLiteral("A1\nAlltag\nAlltag 1"));
    EXPECT_EQ(info->WordCountText()->Text(), QStringLiteral("10 Wörter"));
    EXPECT_TRUE(info->StartButton()->CanClick());
    // Crowns 2 bronze, 0 silver, 1 gold: the counts and the gold crown.
    EXPECT_EQ(info->SmallCrowns()[0]->Text(), QStringLiteral("2"));
    EXPECT_EQ(info->SmallCrowns()[1]->Text(), QStringLiteral("0"));
    EXPECT_EQ(info->SmallCrowns()[2]->Text(), QStringLiteral("1"));
    // The big crown is the best grade plus one, which leaves 0 free for no crown: gold is 2, so 3
    // is shown. The crowns on the lesson buttons are numbered the same way.
    EXPECT_EQ(info->BigCrown(), 3);
    // Words in lesson order: Mann, Frau, Zeitung ...; Frau answered 2 right, 1 wrong.
    const auto& items = info->Items();
    EXPECT_EQ(items[0].word.lemma, QStringLiteral("Mann"));
    EXPECT_EQ(items[1].word.lemma, QStringLiteral("Frau"));
    EXPECT_EQ(items[1].right, 2);
    EXPECT_EQ(items[1].wrong, 1);
    EXPECT_TRUE(items[0].stats);
    EXPECT_EQ(items[0].right, 0);
    // The randomize control keeps its place, invisible and unusable, outside the random lesson.
    EXPECT_TRUE(info->RandomGroup()->IsActive());
    EXPECT_DOUBLE_EQ(info->RandomGroup()->Alpha(), 0.0);
    EXPECT_FALSE(info->RandomButton()->CanClick());

    // A bound cell shows the article in its colour and the coloured suffix.
    LessonInfoWord cell(nullptr, info);
    // The cell is built without a parent and filled by hand, so the binding is tested apart from
    // any list. Item 2 is Zeitung, a word with both an article and the ending -ung to colour.
    cell.UpdateContent(items[2]);
    EXPECT_EQ(cell.ArticleRef()->ArticleWord(), QStringLiteral("die"));
    EXPECT_EQ(cell.ArticleRef()->Color(), QColor(QStringLiteral("#A15D5D")));
    EXPECT_TRUE(cell.MyText()->Text().contains(QStringLiteral("ung</color>")));
    EXPECT_TRUE(cell.WordStats()->IsActive());
}

TEST_F(MenuTest, WithoutWordStatsTheRowsShowNoCountsAndTheStoreIsNotAsked)
{
    m->prefs->SetWordStats(false);
    m->stats->StatsWordUpdate(2, true);
    Open();
    GoTo(1, 101);
    menu->ToggleLessonWordsDialogue(0);
    RunFor(0.3);
    const auto& items = menu->LessonInfo()->Items();
    ASSERT_EQ(items.size(), 10);
    // Word 2 is the row at position 1. An answer for it was reported above, yet with the setting
    // off the row has no statistics and its count stays 0.
    EXPECT_FALSE(items[1].stats);
    EXPECT_EQ(items[1].right, 0);
}

TEST_F(MenuTest, ClosingWhileOpeningNeverDoublesTheRowsAndBackClosesTheInformationFirst)
{
    Open();
    GoTo(1, 101);
    menu->ToggleLessonWordsDialogue(1);
    // Stops 0.1 s into the entrance, so the next call meets a half-opened panel. The same pause
    // further down catches the hide half-way.
    RunFor(0.1);
    menu->ToggleLessonWordsDialogue(1);   // closes, although the show has not ended
    EXPECT_FALSE(menu->LessonInfoShown());
    RunFor(0.1);
    menu->ToggleLessonWordsDialogue(1);   // opens again while the hide still runs
    // Lets whatever is left of both animations run out. A late end of the interrupted hide must
    // not close the panel or clear its rows, and the second opening must not append to the first:
    // 10 rows, not 20.
    RunFor(0.5);
    EXPECT_TRUE(menu->LessonInfoOpen());
    EXPECT_TRUE(menu->LessonInfo()->Panel()->IsActive());
    EXPECT_EQ(menu->LessonInfo()->WordCount(), 10);

    // Back (and Escape) close the information; the level stays.
    ASSERT_TRUE(menu->BackButtonRef()->Click());
    EXPECT_FALSE(menu->LessonInfoShown());
    EXPECT_EQ(menu->MyMenuLevel, 2);
    // The information counts as not shown from the click on, but the panel stays active until its
    // hide has run. Only then are the rows dropped and the lesson buttons behind it usable again.
    RunFor(0.3);
    EXPECT_FALSE(menu->LessonInfo()->Panel()->IsActive());
    EXPECT_EQ(menu->LessonInfo()->WordCount(), 0);
    EXPECT_TRUE(menu->GameModeCanvasGroup()->Interactable());
}

TEST_F(MenuTest, TheStartButtonOfTheInformationPlaysAndSmallLessonsCannotStart)
{
    Open();
    GoTo(2, 203);
    menu->ToggleLessonWordsDialogue(ShownLessonIndex(107));
    RunFor(0.3);
    EXPECT_FALSE(menu->LessonInfo()->StartButton()->CanClick());
    // The key may be reported as handled or not; what counts is that no game is loaded. HandleKey
    // stands on the left so that it has run before the loads are counted.
    EXPECT_FALSE(menu->HandleKey(Qt::Key_Return, 0) && GameLoads() > 0);
    EXPECT_EQ(GameLoads(), 0);
    menu->BackButton();   // closes the information
    RunFor(0.3);
    EXPECT_EQ(menu->MyMenuLevel, 2);
    // Buttons of a level that is not shown do nothing.
    EXPECT_FALSE(BookButton(BookIndex(1))->ButtonMain()->Click());
    EXPECT_FALSE(ChapterButton(0)->ButtonMain()->Click());
    menu->BackButton();
    menu->BackButton();
    GoTo(1, 101);
    menu->ToggleLessonWordsDialogue(1);
    RunFor(0.3);
    ASSERT_TRUE(menu->LessonInfo()->StartButton()->Click());
    EXPECT_EQ(GameLoads(), 1);
    EXPECT_EQ(m->dc->round.lesson_id, 101);
    // The result of the second click is left open, as with the key above. The rule is that one
    // lesson information starts one round.
    EXPECT_FALSE(menu->LessonInfo()->StartButton()->Click() && GameLoads() > 1);
    EXPECT_EQ(GameLoads(), 1);
}

TEST_F(MenuTest, NewWordsDrawTheRandomLessonAfresh)
{
    ScriptedChance dice;
    ScopedChance use(&dice);
    QList<int> first, second;
    for (int i = 0; i < 15; ++i) {
        first << i;
        // Addition binds tighter than the stream operator, so 20 + i is appended as one number.
        // The two lists are 0 to 14 and 20 to 34 and share no value, so a word left over from the
        // first draw would be noticed.
        second << 20 + i;
    }
    dice.SetAnswers(first);
    Open();
    GoTo(9999, 99992);
    menu->ToggleLessonWordsDialogue(0);
    RunFor(0.3);
    LessonInfoManager* info = menu->LessonInfo();
    ASSERT_EQ(info->WordCount(), 15);
    EXPECT_EQ(info->Items()[0].word.index, 0);
    EXPECT_TRUE(info->RandomButton()->CanClick());
    EXPECT_EQ(info->RandomButton()->Label(), QStringLiteral("Neue Wörter"));
    // Replaced before the click, because the click draws at once: the rows are checked straight
    // after it with no time passing.
    dice.SetAnswers(second);
    ASSERT_TRUE(info->RandomButton()->Click());
    ASSERT_EQ(info->WordCount(), 15);
    EXPECT_EQ(info->Items()[0].word.index, 20);
    EXPECT_EQ(info->Items()[14].word.index, 34);
    // The round then plays the new words.
    ASSERT_TRUE(info->StartButton()->Click());
    // The round has to take over the words on display. Its first word is again 20, so the start
    // button did not draw a third set.
    ASSERT_EQ(m->dc->round.words.size(), 15);
    EXPECT_EQ(m->dc->round.words[0].index, 20);
}

TEST_F(MenuTest, AWordOfTheListOpensItsCardReadOnlyAndStaleRowsDoNothing)
{
    Open();
    GoTo(1, 101);
    menu->ToggleLessonWordsDialogue(0);
    LessonInfoManager* info = menu->LessonInfo();
    // Still opening: rows take no taps.
    EXPECT_FALSE(info->RowClicked(2));
    RunFor(0.3);
    // Once open, the row both becomes the selection and opens the card. The first call, made
    // during the entrance, returned false.
    ASSERT_TRUE(info->RowClicked(2));
    EXPECT_EQ(info->SelectedIndex(), 2);
    EXPECT_TRUE(menu->WordInfoOpen());
    // The card's text carries colour tags around the article suffix, so they are stripped before
    // comparing. The copy is needed because remove changes the string in place.
    EXPECT_EQ(QString(menu->WordCardRef()->WordText()->Text()).remove(QRegularExpression(QStringLiteral("<[^>]*>"))),
              QStringLiteral("Zeitung"));
    EXPECT_EQ(menu->WordCardRef()->ArticleSingularText()->Text(), QStringLiteral("die"));
    EXPECT_TRUE(menu->WordCardRef()->WordPanelPlural()->IsActive());
    // Escape closes the card first, then the information.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->WordInfoOpen());
    EXPECT_TRUE(menu->LessonInfoShown());
    // A position past the list (a row of an older, longer list) is refused.
    EXPECT_FALSE(info->RowClicked(10));
    EXPECT_FALSE(info->RowClicked(-1));
    // The word info part fills this one call.
    Word asked;
    // A handler takes the place of the menu's own card: it receives the word of the row, and
    // WordInfoOpen stays false.
    menu->SetWordInfoHandler([&](const Word& w) { asked = w; });
    ASSERT_TRUE(info->RowClicked(0));
    EXPECT_EQ(asked.lemma, QStringLiteral("Mann"));
    EXPECT_FALSE(menu->WordInfoOpen());
}

// --- Home ---------------------------------------------------------------------------------------------

TEST_F(MenuTest, HomeWalksUpWithTheWholeScreenBlockedAndClosesTheInformationFirst)
{
    Open();
    GoTo(1, 101);
    menu->ToggleLessonWordsDialogue(0);
    RunFor(0.3);
    // Home goes from level 2 to 0 in two timed steps, not in one jump. The blocker stands from the
    // click until the second step is done, since a choice made in between would be overrun by that
    // step.
    ASSERT_TRUE(menu->HomeButtonRef()->Click());
    EXPECT_FALSE(menu->LessonInfoShown());
    EXPECT_TRUE(menu->InputBlocker()->IsActive());
    m->frames.Step();
    EXPECT_EQ(menu->MyMenuLevel, 1);
    // A chapter chosen in the gap between the two steps is refused.
    EXPECT_FALSE(ChapterButton(1)->ButtonMain()->Click());
    // The key is reported as handled although nothing happens. It is swallowed during the walk, so
    // it neither opens the focused chapter nor passes on to something else.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Return, 0));
    EXPECT_EQ(menu->MyMenuLevel, 1);
    // Narrows down the second step: after 0.2 s the chapter level still stands, and 0.1 s later
    // the book level is reached and input is free again.
    RunFor(0.2);
    EXPECT_EQ(menu->MyMenuLevel, 1);
    RunFor(0.1);
    EXPECT_EQ(menu->MyMenuLevel, 0);
    EXPECT_FALSE(menu->InputBlocker()->IsActive());
    EXPECT_TRUE(BookButton(0)->ButtonMain()->CanClick());
    EXPECT_TRUE(menu->CgButtonsMainMenu()->Interactable());
}

// --- The walk back after a round -----------------------------------------------------------------------

class ReturnWalkTest : public MenuTest {
protected:
    // Plays lesson 103 (A2 / Tiere, position 0) from the menu and comes back with `grade`.
    void PlayAndReturn(int grade)
    {
        Open();
        GoTo(2, 201);
        // In GoogleTest a failed ASSERT leaves only the function it stands in, so from here it
        // ends this helper and not the test that called it.
        ASSERT_TRUE(LessonButton(0)->PlayButton()->Click());
        ASSERT_EQ(GameLoads(), 1);
        // A grade of -1 stands for a round without a crown. It writes no lesson statistics but is
        // still handed on below as the result, which tells the menu to walk without a flight.
        if (grade >= 0)
            m->stats->StatsLessonUpdate(103, grade);
        m->dc->previousRoundResult = grade;
        // Comes after the statistics are written and before the menu is built, so the new buttons
        // are made from data that already holds this round.
        m->dc->ReloadStatsForPlayedLesson();
        Open();   // the menu screen anew
    }
};

TEST_F(ReturnWalkTest, TheMenuWalksToThePlayedLessonAndTheCrownFliesOntoIt)
{
    // Grade 1 is silver. It shows up below twice: as the flight's quality 1 and, once landed, as
    // crown image 2 on the button.
    PlayAndReturn(1);
    EXPECT_TRUE(menu->InputBlocker()->IsActive());
    EXPECT_TRUE(menu->ReturnWalkRunning());
    EXPECT_EQ(menu->MyMenuLevel, 0);
    RunFor(0.5);
    // Within about 0.45 s the lesson level of the played chapter, the lesson bold and outlined.
    EXPECT_EQ(menu->MyMenuLevel, 2);
    EXPECT_EQ(menu->currentBookIndex, BookIndex(2));
    ASSERT_NE(LessonButton(0), nullptr);
    EXPECT_TRUE(LessonButton(0)->Highlighted());
    EXPECT_TRUE(LessonButton(0)->Outlined());
    EXPECT_TRUE(BookButton(BookIndex(2))->Highlighted());
    EXPECT_TRUE(ChapterButton(0)->Highlighted());
    EXPECT_EQ(menu->FocusIndex(), 0);
    // Until the crown lands the button shows the crowns from before the round (none).
    EXPECT_EQ(LessonButton(0)->CrownImage(), 0);
    // Touches stay blocked until the flight has landed.
    EXPECT_FALSE(LessonButton(0)->ButtonMain()->CanClick());
    RunFor(0.5);
    CrownFlyToLesson* fly = menu->CrownFly();
    ASSERT_TRUE(fly->IsFlying());
    EXPECT_EQ(fly->CrownQuality(), 1);
    EXPECT_EQ(fly->TargetRect(), LessonButton(0)->FlyTarget());
    EXPECT_EQ(OneShotCount(QStringLiteral("crown")), 1);
    // The flight follows the target's window rectangle as the view reports it.
    fly->SourceRect()->ReportWindowRect(QRectF(180, 0, 40, 40));
    LessonButton(0)->FlyTarget()->ReportWindowRect(QRectF(300, 600, 20, 20));
    RunFor(0.5);
    EXPECT_TRUE(fly->IsFlying());
    const double midway = fly->FlyPosition().x();
    EXPECT_GT(midway, 200);
    EXPECT_LT(midway, 310);
    RunFor(0.5);
    EXPECT_DOUBLE_EQ(fly->FlyPosition().x(), 310);
    EXPECT_DOUBLE_EQ(fly->FlyPosition().y(), 610);
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_TRUE(fly->Landed());
    EXPECT_EQ(LessonButton(0)->CrownImage(), 2);   // silver, read again after the round
    EXPECT_EQ(OneShotCount(QStringLiteral("win")), 1);
    // Landing and finishing are separate. Landing updates the crown on the button, and the short
    // rest after it must pass before the flight goes inactive and the screen takes touches again.
    RunFor(0.3);
    EXPECT_TRUE(fly->Finished());
    EXPECT_FALSE(fly->IsActive());
    EXPECT_FALSE(menu->InputBlocker()->IsActive());
    EXPECT_TRUE(LessonButton(0)->ButtonMain()->CanClick());
}

TEST_F(ReturnWalkTest, ARoundWithoutACrownEndsTheWalkWithTheLessonMarkedAndTouchesFree)
{
    PlayAndReturn(-1);
    RunFor(0.5);
    EXPECT_EQ(menu->MyMenuLevel, 2);
    EXPECT_TRUE(LessonButton(0)->Highlighted());
    // With no flight to wait for, the blocker goes as soon as the walk has arrived, within the
    // same half second.
    EXPECT_FALSE(menu->InputBlocker()->IsActive());
    EXPECT_FALSE(menu->CrownFly()->IsActive());
}

TEST_F(ReturnWalkTest, ALostEndOfTheFlightStillReleasesTheScreen)
{
    PlayAndReturn(2);
    RunFor(1.0);
    ASSERT_TRUE(menu->CrownFly()->IsFlying());
    // At speed 0 the animation stands still, so its end cannot be reached. The flight's own time
    // limit is then the only thing left to free the screen.
    menu->CrownFly()->MyAnimator()->SetSpeed(0);   // the animation's events never come
    RunFor(CrownFlyToLesson::fallbackTimeout + 0.2);
    EXPECT_TRUE(menu->CrownFly()->Finished());
    EXPECT_FALSE(menu->InputBlocker()->IsActive());
}

TEST_F(ReturnWalkTest, StalePositionsGiveNoWalkAndNoHighlight)
{
    struct Case {
        const char* name;
        int book, chapter, lesson;
    };
    // The three cases fail one level deeper in turn. There are four books, so 40 is out of range
    // at once; the other two start from valid positions and fail at the chapter and at the lesson.
    for (const Case& c : {Case{"book gone", 40, 0, 0}, Case{"chapter gone", 0, 30, 0}, Case{"lesson gone", 0, 0, 25}}) {
        SCOPED_TRACE(c.name);
        // All five values are set again in every pass, so a case does not depend on what the
        // previous Open did with them.
        m->dc->traverseToPreviousLesson = true;
        m->dc->previousRoundBookIndex = c.book;
        m->dc->previousRoundChapterIndex = c.chapter;
        m->dc->previousRoundLessonIndex = c.lesson;
        m->dc->previousRoundResult = 2;
        Open();
        RunFor(1.0);
        EXPECT_FALSE(menu->InputBlocker()->IsActive());
        EXPECT_FALSE(menu->CrownFly()->IsActive());
        for (Menu_Button* b : menu->LessonButtons())
            EXPECT_FALSE(b->Highlighted());
        EXPECT_FALSE(menu->ReturnWalkRunning());
    }
}

TEST_F(MenuTest, OpeningTheAppWithAStoredLessonMarksItWithoutAWalk)
{
    // The positions alone are not enough for a walk. With the flag off, as when the app has just
    // started, they only mark the entries and set the focus.
    m->dc->traverseToPreviousLesson = false;
    m->dc->previousRoundBookIndex = BookIndex(1);
    m->dc->previousRoundChapterIndex = 1;
    m->dc->previousRoundLessonIndex = 0;
    Open();
    RunFor(0.5);
    EXPECT_EQ(menu->MyMenuLevel, 0);
    EXPECT_TRUE(BookButton(BookIndex(1))->Highlighted());
    EXPECT_EQ(menu->FocusIndex(), BookIndex(1));
    // The focus sits on the stored entry at each level, so three levels can be followed with
    // Return alone: book A1, then chapter 1, then lesson 0.
    menu->HandleKey(Qt::Key_Return, 0);
    EXPECT_TRUE(ChapterButton(1)->Highlighted());
    EXPECT_FALSE(ChapterButton(0)->Highlighted());
    EXPECT_EQ(menu->FocusIndex(), 1);
    menu->HandleKey(Qt::Key_Return, 0);
    EXPECT_TRUE(LessonButton(0)->Highlighted());
    EXPECT_EQ(LessonButton(0)->MyText()->Text(), QStringLiteral("<b>Familie 1</b>"));
}

// --- Crowns and fractions on the buttons --------------------------------------------------------------

TEST_F(MenuTest, ButtonsShowTheCrownFractionsAndTheBestCrown)
{
    m->stats->StatsLessonUpdate(100, 1);             // silver only
    m->stats->StatsLessonUpdate(101, 0);             // bronze and gold
    m->stats->StatsLessonUpdate(101, 2);
    // Reads the curriculum again after the grades are stored, so that the buttons are built with
    // these crowns.
    m->LoadCurriculum();
    Open();
    const int a1 = BookIndex(1);
    EXPECT_TRUE(BookButton(a1)->BookBarImageFill()->IsActive());
    EXPECT_DOUBLE_EQ(BookButton(a1)->BookBarImageFill()->FillAmount(), m->dc->GetBookCrownFraction(a1));
    EXPECT_GT(BookButton(a1)->BookBarImageFill()->FillAmount(), 0.0);
    EXPECT_EQ(BookButton(a1)->CoverSource(), QStringLiteral("book-a1"));
    EXPECT_EQ(BookButton(BookIndex(15))->CoverSource(), QStringLiteral("book-rules"));
    EXPECT_EQ(BookButton(BookIndex(9999))->CoverSource(), QStringLiteral("book-personal"));
    GoTo(1, 101);
    // The mean over the chapter's two lessons, with 0.66 for silver and 1.0 for gold: 1.66 / 2 =
    // 0.83. The hardest-words lesson is the third button but does not count, or the sum would be
    // divided by 3.
    EXPECT_DOUBLE_EQ(ChapterButton(0)->MySlider()->Value(), (0.66 + 1.0) / 2);
    EXPECT_DOUBLE_EQ(ChapterButton(1)->MySlider()->Value(), 0.0);
    EXPECT_EQ(LessonButton(0)->CrownImage(), 2);
    // Lesson 101 has both a bronze and a gold crown. The button shows the best one, so 3 and not
    // 1.
    EXPECT_EQ(LessonButton(1)->CrownImage(), 3);
    EXPECT_EQ(LessonButton(2)->CrownImage(), 0);
    EXPECT_FALSE(LessonButton(0)->UserButtonDelete()->IsActive());
    // Highlighting twice shows the name bold once.
    LessonButton(1)->SetHighlight(true);
    LessonButton(1)->SetHighlight(true);
    EXPECT_EQ(LessonButton(1)->MyText()->Text(), QStringLiteral("<b>Essen und Trinken</b>"));
}

// --- Profile --------------------------------------------------------------------------------------------

TEST_F(MenuTest, TheProfileShowsLevelCrownsWordsAndRounds)
{
    // 250 points at 100 per level are two full levels with 50 left over. Levels count from 1, so
    // level 3 is shown with the bar at 50 / 100 = 0.5, in the top bar and in the profile alike.
    experience->currentExperience = 250;
    experience->experiencePerLevel = 100;
    // One gold and two bronze crowns, from three rounds in all. That gives the texts 2, 0, 1 and
    // the round count 3.
    m->stats->StatsLessonUpdate(100, 2);
    m->stats->StatsLessonUpdate(101, 0);
    m->stats->StatsLessonUpdate(101, 0);
    for (int id : {1, 2, 3})
        m->stats->StatsWordUpdate(id, true);
    // Has to follow the lesson results, as it works out the crown figures from them.
    achievements->UpdateCrownStats();
    Open();
    EXPECT_EQ(menu->TopBarLevel()->LevelText()->Text(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(menu->TopBarLevel()->ExperienceBar()->FillAmount(), 0.5);
    ASSERT_TRUE(menu->TopBarLevelButton()->Click());
    EXPECT_TRUE(menu->ProfileOpen());
    MenuProfilePanelHelper* p = menu->Profile();
    EXPECT_EQ(p->LevelText()->Text(), QStringLiteral("Level 3"));
    EXPECT_EQ(p->level, 3);
    EXPECT_DOUBLE_EQ(p->ExperienceBar()->FillAmount(), 0.5);
    EXPECT_EQ(p->CrownTexts()[0]->Text(), QStringLiteral("2"));
    EXPECT_EQ(p->CrownTexts()[1]->Text(), QStringLiteral("0"));
    EXPECT_EQ(p->CrownTexts()[2]->Text(), QStringLiteral("1"));
    EXPECT_EQ(p->RoundsText()->Text(), QStringLiteral("3"));
    EXPECT_EQ(p->WordsLearntText()->Text(), QStringLiteral("3"));
    EXPECT_GT(fader->AlphaTarget(), 0.0);
    // Closing the badge dialogue when it is not open plays nothing and leaves the dimmer.
    const int sounds = int(sound.OneShots().size());
    p->CloseAchievementPopup();
    EXPECT_EQ(int(sound.OneShots().size()), sounds);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->ProfileOpen());
}

TEST_F(MenuTest, TheProfileHoldsThe32BadgesAndOpensTheirDialogue)
{
    experience->currentExperience = 250;   // level 3
    experience->experiencePerLevel = 100;
    m->stats->StatsLessonUpdate(100, 2);   // one gold crown
    achievements->UpdateCrownStats();
    Open();
    ASSERT_TRUE(menu->TopBarLevelButton()->Click());
    RunFor(0.3);
    MenuProfilePanelHelper* p = menu->Profile();
    const QList<AchievementProfileChild*> badges = p->BadgeList();
    ASSERT_EQ(badges.size(), 32);
    QMap<int, int> perType, claimedPerType;
    for (AchievementProfileChild* b : badges) {
        // The subscript creates a missing entry with 0, so the first badge of a type counts as 1.
        // The checks below use value, which gives 0 for a type that was not found and adds nothing
        // to the map.
        ++perType[b->myType];
        if (b->Claimed())
            ++claimedPerType[b->myType];
    }
    EXPECT_EQ(perType.value(AchievementType::level), 8);
    EXPECT_EQ(perType.value(AchievementType::words), 8);
    // Level 3 reaches the first level threshold (2), not the second (5); one gold crown the first.
    EXPECT_EQ(claimedPerType.value(AchievementType::level), 1);
    EXPECT_EQ(claimedPerType.value(AchievementType::crowns), 1);
    EXPECT_EQ(claimedPerType.value(AchievementType::words), 0);

    // A badge opens its dialogue (dimmed at the menu's dialogue order) with its sound.
    ASSERT_TRUE(badges[1]->Button()->Click());
    EXPECT_TRUE(p->IsAchievementOpen());
    EXPECT_EQ(p->AchievementPopupRef()->TitleText()->Text(), badges[1]->PopupTitleText());
    EXPECT_EQ(OneShotCount(QStringLiteral("achievement")), 1);
    // The dimmer has to sit at the same order as the menu's dialogues, 8, which is also the order
    // checked for the heart dialogue further down.
    EXPECT_EQ(fader->FaderCanvas()->SortOrder(), 8);
    RunFor(0.6);
    // Escape closes the badge first, then the profile.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(p->IsAchievementOpen());
    EXPECT_TRUE(menu->ProfileOpen());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->ProfileOpen());
}

TEST_F(MenuTest, TheMenuHeartShowsTheCountAndOpensItsDialogues)
{
    m->prefs->SetHeart(2);
    Open();
    MenuHearts* hearts = menu->Hearts();
    ASSERT_NE(hearts, nullptr);
    EXPECT_EQ(hearts->HeartCount(), 2);
    EXPECT_TRUE(hearts->HeartFull()->IsActive());
    EXPECT_EQ(hearts->HeartCountText()->Text(), QStringLiteral("2"));
    ASSERT_TRUE(hearts->HeartButton()->Click());
    EXPECT_TRUE(hearts->CountDialogue()->IsOpen());
    EXPECT_EQ(hearts->CountDialogue()->SortOrder(), 8);
    RunFor(0.5);
}

TEST_F(ReturnWalkTest, TheHeartTakesNoTapsWhileTheMenuWalks)
{
    // Grade 0 is a bronze crown, so a flight follows the walk and the screen stays blocked for the
    // longer of the two ways back.
    PlayAndReturn(0);
    EXPECT_TRUE(menu->InputBlocker()->IsActive());
    EXPECT_FALSE(menu->Hearts()->HeartButton()->CanClick());
    EXPECT_FALSE(menu->TopBarLevelButton()->CanClick());
    // Ample time for the walk, the flight and the rest after landing; the heart must be usable
    // again by then.
    RunFor(3.0);
    EXPECT_TRUE(menu->Hearts()->HeartButton()->CanClick());
}

// --- Keyboard ---------------------------------------------------------------------------------------------

TEST_F(MenuTest, ArrowsMoveThroughTheGridAndWrapEnterOpensEscapeGoesBack)
{
    Open();
    const int books = int(menu->BookButtons().size());
    ASSERT_EQ(books, 4);
    // With two columns the four books form rows 0, 1 and 2, 3. Down adds the column count, 0 to 2,
    // while left and right move by one through the whole list: 3 goes on to 0, and 0 goes back to
    // 3.
    menu->ReportAreaWidth(650);   // two columns
    EXPECT_EQ(menu->Columns(), 2);
    EXPECT_EQ(menu->FocusIndex(), 0);
    EXPECT_TRUE(BookButton(0)->Focused());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Down, 0));
    EXPECT_EQ(menu->FocusIndex(), 2);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Right, 0));
    EXPECT_EQ(menu->FocusIndex(), 3);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Right, 0));   // wraps
    EXPECT_EQ(menu->FocusIndex(), 0);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Left, 0));
    EXPECT_EQ(menu->FocusIndex(), 3);
    EXPECT_TRUE(BookButton(3)->Focused());
    EXPECT_FALSE(BookButton(0)->Focused());
    menu->SetFocusIndex(BookIndex(1));
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Return, 0));
    EXPECT_EQ(menu->MyMenuLevel, 1);
    EXPECT_EQ(menu->FocusIndex(), 0);   // the first entry: no round played
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Space, 0));
    EXPECT_EQ(menu->MyMenuLevel, 2);
    // On a lesson, Return opens the information and does not start the round. Starting directly
    // from the grid is left to P, tested at the end.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Return, 0));   // a lesson: its information
    RunFor(0.3);
    EXPECT_TRUE(menu->LessonInfoOpen());
    // While the information is open the arrows belong to its word list. Nothing is selected at
    // first, so the first press picks row 0.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Down, 0));
    EXPECT_EQ(menu->LessonInfo()->SelectedIndex(), 0);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->LessonInfoShown());
    RunFor(0.3);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Backspace, 0));
    EXPECT_EQ(menu->MyMenuLevel, 1);
    int searches = 0;
    QObject::connect(menu, &MenuScreenController::searchRequested, [&] { ++searches; });
    EXPECT_TRUE(menu->HandleKey(Qt::Key_F, Qt::ControlModifier));
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_L, 0));   // the profile
    EXPECT_TRUE(menu->ProfileOpen());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->ProfileOpen());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_EQ(menu->MyMenuLevel, 0);
    // P plays the focused lesson directly.
    GoTo(1, 101);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_P, 0));
    EXPECT_EQ(GameLoads(), 1);
}

// The function needs only a width, so this is a plain test without the menu fixture.
TEST(MenuColumns, ColumnsFollowTheWidth)
{
    struct Case {
        double width;
        int columns;
    };
    // The pair 599 and 600 fixes the change from one column to two. Zero and a negative width
    // still give one column, so code that steps or divides by the column count has at least 1 to
    // work with. The width is printed when a case fails.
    for (const Case& c : {Case{0, 1}, Case{340, 1}, Case{599, 1}, Case{600, 2}, Case{1000, 3}, Case{1920, 4}, Case{-5, 1}})
        EXPECT_EQ(MenuScreenController::ColumnsFor(c.width), c.columns) << c.width;
}

} // namespace
