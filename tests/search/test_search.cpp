// The dictionary search: phrase filter, result order and limit, the result line, umlauts, hostile
// input, statistics per row, the selection over recycled cells, mode 1 with its add rules, the
// in-memory index against the database's answer, and the dialogues' opening and closing.
#include "search_support.h"

#include "menu/dialogues.h"

#include <QThread>


using namespace gv;
using gv::test::SearchFixture;

namespace {

// Drives the dictionary search as a learner would: typed text is cut to a phrase, the phrase
// yields rows and a result line, and a tapped row opens a word card. The fixture steps frames by
// hand, so fades and delayed fills advance only when a test asks for it. Rows can come from the
// database or from an index held in memory, and several tests hold the two to the same answer. A
// derived fixture opens the search in mode 1 to add words to an own lesson, and another runs on
// the shipped dictionary.
class Search : public ::testing::Test, public SearchFixture {
protected:
    Search() : SearchFixture(gv::test::FixtureContentDb()) {}
    void SetUp() override
    {
        // The base constructor makes only the managers, so search and dialogues stay null until
        // this call.
        MakeDialogues();
        // The call is a toggle: this first one opens the search, and a second one would close it.
        dialogues->ToggleWordSearchDialogue(0);
        m->frames.StepSeconds(0.3);
    }
};

// --- The phrase ---

TEST(SearchPhrase, IsTheFirstRunOfAdmittedCharacters)
{
    // The phrase starts at the first admitted character and ends before the next refused one, so
    // "!Haus" skips ahead to "Haus" while "Haus!tür" stops after it. Space, comma, hyphen, full
    // stop and both kinds of apostrophe are admitted; wildcards, backslash, straight double
    // quotes, control characters, Hebrew letters and emoji are not.
    const struct { const char16_t* input; const char16_t* phrase; } cases[] = {
        {u"Haus!tür", u"Haus"},
        {u"!Haus", u"Haus"},
        {u"Straße", u"Straße"},
        {u"Rotes Kreuz", u"Rotes Kreuz"},
        {u"Zeit%", u"Zeit"},
        {u"%", u""},
        {u"_", u""},
        {u"\"Haus\"", u"Haus"},
        {u"a\\b", u"a"},
        {u"O’Neill's", u"O’Neill's"},
        {u"a,b-c.d", u"a,b-c.d"},
        {u"\u0001\u0002", u""},
        {u"שלום", u""},
        {u"😀Zeit", u"Zeit"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordSearchManager_reuse::PhraseOf(QString::fromUtf16(c.input)), QString::fromUtf16(c.phrase))
            << QString::fromUtf16(c.input).toStdString();
}

// --- Results on the fixture ---

TEST_F(Search, PrefixMatchesComeFirstThenInnerMatchesWithoutDuplicates)
{
    Type(QStringLiteral("zeit"));
    const QStringList lemmas = Lemmas();
    ASSERT_GE(lemmas.size(), 2);
    EXPECT_EQ(lemmas.mid(0, 2), (QStringList{"Zeit", "Zeitung"}));
    // Every word that begins with the phrase comes before every word that only contains it.
    bool inner = false;
    // The flag goes up at the first word that only contains the phrase, and a word beginning with
    // the phrase after that point breaks the order.
    for (const QString& l : lemmas) {
        const bool begins = l.startsWith(QStringLiteral("zeit"), Qt::CaseInsensitive);
        EXPECT_TRUE(begins || l.contains(QStringLiteral("zeit"), Qt::CaseInsensitive)) << l.toStdString();
        if (!begins)
            inner = true;
        else
            EXPECT_FALSE(inner) << l.toStdString() << " after an inner match";
    }
    QSet<int> ids;
    for (const WordItem& i : search->Items())
        EXPECT_TRUE(ids.insert(i.wordData.index) != ids.end() && true);
    // The set keeps each id once, so equal sizes mean that no word is listed twice. A word that
    // begins with the phrase also contains it and could otherwise turn up in both groups.
    EXPECT_EQ(ids.size(), lemmas.size());
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("%1 Ergebnisse").arg(lemmas.size()));
}

TEST_F(Search, TheResultLineCountsWordsAndShowsThePlusOnlyWhenMoreMatch)
{
    // The fixture's lemmas with "ung": count them through a search without limit.
    search->maxResults = 1000;
    Type(QStringLiteral("ung"));
    const int all = search->ResultCount();
    // The limit is lowered to one below this count further down, so a handful of matches is needed
    // for the cut to leave a real list.
    ASSERT_GE(all, 4);
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("%1 Ergebnisse").arg(all));

    // Exactly as many as the limit: no "+".
    search->maxResults = all;
    // Typing a different phrase in between makes the second "ung" a changed input, so it is
    // searched under the new limit.
    Type(QStringLiteral("ungx"));
    Type(QStringLiteral("ung"));
    EXPECT_EQ(search->ResultCount(), all);
    EXPECT_FALSE(search->CutAtLimit());
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("%1 Ergebnisse").arg(all));

    // One fewer than match: cut, with the "+", and the limit counts words.
    search->maxResults = all - 1;
    Type(QStringLiteral("un"));
    Type(QStringLiteral("ung"));
    // With four matches the limit is 3, so three rows stay and the line reads "3+ Ergebnisse".
    EXPECT_EQ(search->ResultCount(), all - 1);
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("%1+ Ergebnisse").arg(all - 1));

    search->maxResults = 50;
    // One match has a singular wording, and no match has a text of its own rather than a zero.
    Type(QStringLiteral("Zeitung"));
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("1 Ergebnis"));
    Type(QStringLiteral("Zeitungx"));
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("kein Ergebnis"));
    EXPECT_EQ(search->ResultCount(), 0);
    EXPECT_EQ(search->ResultList()->rowCount(), 0);
}

TEST_F(Search, EmptyInputShowsTheEmptyLineAndNoRows)
{
    Type(QStringLiteral("zeit"));
    // There must be rows to clear, otherwise the empty list below would prove nothing.
    ASSERT_GT(search->ResultCount(), 0);
    // Each of these inputs leaves an empty phrase. That shows the empty line, not "kein Ergebnis",
    // which belongs to a phrase that was searched and not found.
    for (const QString& input : {QString(), QStringLiteral("!!!"), QStringLiteral("%"), QStringLiteral("😀")}) {
        Type(input);
        EXPECT_EQ(search->ResultText()->Text(), search->resultTextEmpty) << input.toStdString();
        EXPECT_EQ(search->ResultList()->rowCount(), 0);
        EXPECT_EQ(search->InputField()->Text(), input); // the field keeps what was typed
    }
}

TEST_F(Search, UmlautsAndCaseFoldAsTyped)
{
    for (const QString& typed : {QStringLiteral("übung"), QStringLiteral("ÜBUNG"), QStringLiteral("Übung")}) {
        Type(typed);
        // Only presence is asked for here, since other words may begin with the same letters and
        // come earlier.
        EXPECT_TRUE(Lemmas().contains(QStringLiteral("Übung"))) << typed.toStdString();
    }
    Type(QStringLiteral("KÄSE"));
    EXPECT_EQ(Lemmas().value(0), QStringLiteral("Käse"));
    // The search uses "Haus" alone, while the field still holds the whole input.
    Type(QStringLiteral("Haus!tür"));
    EXPECT_EQ(Lemmas().value(0), QStringLiteral("Haus"));
    EXPECT_EQ(search->InputField()->Text(), QStringLiteral("Haus!tür"));
}

TEST_F(Search, HostileInputGivesAListOrNoneNeverAnError)
{
    // Every character here is admitted, so the phrase stays 10,000 letters long and simply matches
    // nothing.
    const QString longText(10'000, QLatin1Char('a'));
    // The 5,000 Hebrew letters are skipped, "zeit" is taken and the first percent sign ends it, so
    // four of 10,004 characters are searched.
    const QString longMixed = QString(5'000, QChar(0x05D0)) + QStringLiteral("zeit") + QString(5'000, QLatin1Char('%'));
    // An empty firstLemma means that no row is expected. Which of the two texts appears is left
    // open, because "%" leaves no phrase at all while an apostrophe is admitted and does get
    // searched.
    const struct { QString input; QString firstLemma; } cases[] = {
        {QStringLiteral("%"), {}},
        {QStringLiteral("_"), {}},
        {QStringLiteral("%%_%"), {}},
        {QStringLiteral("Zeit%"), QStringLiteral("Zeit")},
        {QStringLiteral("Zei_"), QStringLiteral("Zeit")},     // "_" stops the phrase: "Zei"
        {QStringLiteral("'"), {}},
        {QStringLiteral("''; DROP TABLE dictionary; --"), {}},
        {QStringLiteral("\"Zeit"), QStringLiteral("Zeit")},
        {QStringLiteral("\\"), {}},
        {QStringLiteral("Zeit\\%"), QStringLiteral("Zeit")},
        {QStringLiteral("\n\t\r"), {}},
        {QString(QChar(0)) + QStringLiteral("Zeit"), QStringLiteral("Zeit")},
        {QStringLiteral("שלום"), {}},
        {QStringLiteral("\u202EZeit"), QStringLiteral("Zeit")},
        {QStringLiteral("👩‍👩‍👧"), {}},
        {longText, {}},
        {longMixed, QStringLiteral("Zeit")},
    };
    for (const auto& c : cases) {
        Type(c.input);
        // The cut keeps failure messages readable for the inputs of thousands of characters.
        const std::string what = c.input.left(30).toStdString();
        if (c.firstLemma.isEmpty()) {
            EXPECT_TRUE(search->ResultText()->Text() == search->resultTextEmpty
                        || search->ResultText()->Text() == QStringLiteral("kein Ergebnis")) << what;
        } else {
            EXPECT_EQ(Lemmas().value(0), c.firstLemma) << what;
        }
    }
    // The dictionary is still there.
    Type(QStringLiteral("Haus"));
    EXPECT_EQ(Lemmas().value(0), QStringLiteral("Haus"));
}

TEST_F(Search, StatisticsPerRowWhenWordStatsIsOn)
{
    // The number 6 is the id of Zeitung in the fixture, which the phrase "zeit" puts in row 1
    // behind Zeit.
    m->stats->StatsWordUpdate(6, true);  // Zeitung right twice, wrong once
    m->stats->StatsWordUpdate(6, true);
    m->stats->StatsWordUpdate(6, false);
    Type(QStringLiteral("zeit"));
    EXPECT_FALSE(search->StatsOn());
    auto* cell = Cell(1);
    EXPECT_EQ(cell->MyWord().lemma, QStringLiteral("Zeitung"));
    EXPECT_FALSE(cell->MyParent()->WordStats()->IsActive());
    // With the statistics hidden, the word text reaches as far as the y of this pair, which holds
    // the end of the anchor range.
    EXPECT_EQ(cell->MyParent()->WordTextRect()->AnchorMax().x(), cell->MyParent()->textAnchorNormalNoStats.y());

    m->prefs->SetWordStats(true);
    // The switch has to be seen by a search, so the phrase is changed and typed again to build the
    // rows anew with their counts.
    Type(QStringLiteral("zei"));
    Type(QStringLiteral("zeit"));
    ASSERT_TRUE(search->StatsOn());
    EXPECT_EQ(search->Items().at(1).right, 2);
    EXPECT_EQ(search->Items().at(1).wrong, 1);
    EXPECT_EQ(search->Items().at(0).right, 0); // Zeit: never answered
    auto* bound = Cell(1);
    EXPECT_TRUE(bound->MyParent()->WordStats()->IsActive());
    EXPECT_EQ(bound->WordStatsTextRight()->Text(), QStringLiteral("2"));
    EXPECT_EQ(bound->WordStatsTextWrong()->Text(), QStringLiteral("1"));
    // The four typed letters stay plain with the capital of the lemma, and the remaining "ung" is
    // wrapped in the colour tag.
    EXPECT_EQ(bound->WordText()->Text(), QStringLiteral("Zeit<color=#A15D5DFF>ung</color>"));
    EXPECT_EQ(bound->ArticleRef()->ArticleWord(), QStringLiteral("die"));
}

TEST_F(Search, TheMarkerFollowsTheTappedWordAcrossRecycledCells)
{
    Type(QStringLiteral("ung"));
    // Rows 0, 1 and 2 are all bound below.
    ASSERT_GE(search->ResultCount(), 3);
    auto* a = Cell(0);
    auto* b = Cell(1);
    b->MyParent()->Button()->Click();
    EXPECT_TRUE(b->MyParent()->Selected()->IsActive());
    // The selection is remembered as the id of the word, not as a row or a cell. That is why cell
    // a shows the marker once it is bound to row 1, and cell b loses it on row 2.
    EXPECT_EQ(search->lastClickWordIndex, search->Items().at(1).wordData.index);
    // Scrolled: the cells swap their rows.
    search->ResultList()->BindCell(a, 1);
    search->ResultList()->BindCell(b, 2);
    EXPECT_TRUE(a->MyParent()->Selected()->IsActive());
    EXPECT_FALSE(b->MyParent()->Selected()->IsActive());
    // Tapping another row moves the marker.
    b->MyParent()->OnClick();
    EXPECT_FALSE(a->MyParent()->Selected()->IsActive());
    EXPECT_TRUE(b->MyParent()->Selected()->IsActive());
}

TEST_F(Search, ATapOpensTheWordsCardFilledAFrameLater)
{
    Type(QStringLiteral("zeitung"));
    auto* cell = Cell(0);
    cell->MyParent()->OnClick();
    EXPECT_TRUE(dialogues->wordInfoOpen);
    EXPECT_FALSE(dialogues->WordInfo()->AddButton()->IsActive()); // mode 0
    // The tap itself opens the card, but its word and texts are read only after this frame, when
    // they have been filled in.
    m->frames.Step();
    EXPECT_EQ(dialogues->WordInfo()->myWord.lemma, QStringLiteral("Zeitung"));
    EXPECT_EQ(dialogues->WordInfo()->PluralText()->Text(), QStringLiteral("Zeitungen"));
}

TEST_F(Search, ModeZeroRowsHaveNoAddControl)
{
    Type(QStringLiteral("zeit"));
    EXPECT_FALSE(Cell(0)->MyParent()->UserButtonAdd()->IsActive());
    // Hiding the button is not the only guard: the call itself also returns false in mode 0.
    EXPECT_FALSE(search->UserLessonAddWordToLesson(search->Items().at(0).wordData));
}

// --- Mode 1: adding to an own lesson ---

class AddMode : public Search {
protected:
    // Leaves the search closed, unlike the base version, because Open toggles it and would close
    // one that is already open.
    void SetUp() override
    {
        MakeDialogues();
    }
    // Stores a lesson and returns its id, taking the last lesson in the store as the new one, or
    // -1 if the store is empty.
    int32_t Lesson(const QList<int32_t>& words)
    {
        m->AddUserLesson(QStringLiteral("Meine"), words);
        const QList<UserLesson> all = m->userLessons->GetAllUserLessons();
        return all.isEmpty() ? -1 : all.last().id;
    }
    // Leaves out entries of -1, so the result can be compared directly with the list of ids given
    // to Lesson.
    QList<int32_t> StoredWords(int32_t lesson) const
    {
        QList<int32_t> out;
        for (int32_t id : m->userLessons->GetUserLessonFromId(lesson).lessonWords)
            if (id != -1)
                out.append(id);
        return out;
    }
    // Expects a closed search, since it toggles, and steps 0.3 seconds so that the opening is over
    // before a test types or taps.
    void Open(int32_t lesson)
    {
        dialogues->ToggleWordSearchDialogue(1, lesson);
        m->frames.StepSeconds(0.3);
    }
};

TEST_F(AddMode, EveryRowHasTheAddControlAndAddingStoresTheWordAndClosesTheSearch)
{
    const int32_t lesson = Lesson({1, 2});
    Open(lesson);
    Type(QStringLiteral("zeitung"));
    auto* cell = Cell(0);
    ASSERT_TRUE(cell->MyParent()->UserButtonAdd()->IsActive());
    ASSERT_TRUE(cell->MyParent()->UserButtonAdd()->Interactable());
    // Forgets earlier sounds, so the "add" found below comes from this click.
    sound.Clear();
    cell->MyParent()->UserButtonAdd()->Click();
    // Zeitung has the id 6 and is appended, so the order of the existing words is kept.
    EXPECT_EQ(StoredWords(lesson), (QList<int32_t>{1, 2, 6}));
    EXPECT_TRUE(sound.OneShots().contains(QStringLiteral("add")));
    // Closing takes frames, and the flag and the emptied field are checked only after it.
    m->frames.StepSeconds(0.3);
    EXPECT_FALSE(dialogues->wordSearchOpen);
    EXPECT_EQ(search->InputField()->Text(), QString()); // reset on closing
}

TEST_F(AddMode, AWordAlreadyInTheLessonCannotBeAddedAgain)
{
    const int32_t lesson = Lesson({6, 2});
    Open(lesson);
    Type(QStringLiteral("zeit"));
    auto* zeit = Cell(0);
    auto* zeitung = Cell(1);
    // Makes sure that row 1 really is the word already in the lesson before the buttons are
    // compared.
    ASSERT_EQ(zeitung->MyWord().index, 6);
    EXPECT_TRUE(zeit->MyParent()->UserButtonAdd()->Interactable());
    EXPECT_FALSE(zeitung->MyParent()->UserButtonAdd()->Interactable());
    EXPECT_EQ(zeitung->MyParent()->UserButtonAdd()->Label(), QStringLiteral("Schon in der Lektion"));
    // A direct call goes round the disabled button and must be refused too, leaving the lesson
    // unchanged and the search open.
    EXPECT_FALSE(search->UserLessonAddWordToLesson(zeitung->MyWord()));
    EXPECT_EQ(StoredWords(lesson), (QList<int32_t>{6, 2}));
    EXPECT_TRUE(dialogues->wordSearchOpen);
}

TEST_F(AddMode, AFullLessonOfTwentyTakesNoMoreWords)
{
    // The ids 20 to 39 are exactly twenty words, which fills the lesson.
    QList<int32_t> twenty;
    for (int i = 20; i < 40; ++i)
        twenty.append(i);
    const int32_t lesson = Lesson(twenty);
    Open(lesson);
    EXPECT_TRUE(search->LessonHintText()->IsActive());
    Type(QStringLiteral("zeit"));
    EXPECT_FALSE(Cell(0)->MyParent()->UserButtonAdd()->Interactable());
    EXPECT_FALSE(search->UserLessonAddWordToLesson(search->Items().at(0).wordData));
    EXPECT_EQ(StoredWords(lesson), twenty);

    // From the card as well.
    Cell(0)->MyParent()->OnClick();
    m->frames.Step();
    // In mode 1 the button on the card stays visible even for a full lesson; only its Interactable
    // state shows that nothing can be added.
    EXPECT_TRUE(dialogues->WordInfo()->AddButton()->IsActive());
    EXPECT_FALSE(dialogues->WordInfo()->AddButton()->Interactable());
    EXPECT_FALSE(dialogues->WordInfo()->UserLessonAddWordToLesson());
    EXPECT_EQ(StoredWords(lesson), twenty);
}

TEST_F(AddMode, AddingFromTheCardClosesTheCardAndTheSearchAndHandsTheWordToTheMenu)
{
    QList<WordSimple> handed;
    // This second set replaces the closed one from SetUp. The callback reads the dialogues member
    // when it runs, so it toggles the new set, and as the search is open by then, the toggle
    // closes it.
    MakeDialogues([&](const WordSimple& w) { handed.append(w); dialogues->ToggleWordSearchDialogue(0); });
    const int32_t lesson = Lesson({1});
    Open(lesson);
    Type(QStringLiteral("hoffnung"));
    Cell(0)->MyParent()->OnClick();
    m->frames.Step();
    // Not while the card fades in.
    EXPECT_FALSE(dialogues->WordInfo()->AddButton()->Click());
    m->frames.StepSeconds(0.3);
    ASSERT_TRUE(dialogues->WordInfo()->AddButton()->Interactable());
    dialogues->WordInfo()->AddButton()->Click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].lemma, QStringLiteral("Hoffnung"));
    // The card has to be closed right after the click, while the search is given its 0.3 seconds
    // first.
    EXPECT_FALSE(dialogues->wordInfoOpen);
    m->frames.StepSeconds(0.3);
    EXPECT_FALSE(dialogues->wordSearchOpen);
}

// --- Opening and closing ---

TEST_F(Search, EscapeClosesTheCardFirstThenTheSearch)
{
    Type(QStringLiteral("zeit"));
    Cell(0)->MyParent()->OnClick();
    m->frames.StepSeconds(0.3);
    // Each call closes one dialogue and returns true, and the third call below returns false
    // because nothing is open any more.
    EXPECT_TRUE(dialogues->CloseTopmost());
    EXPECT_FALSE(dialogues->wordInfoOpen);
    EXPECT_TRUE(dialogues->wordSearchOpen);
    EXPECT_TRUE(dialogues->CloseTopmost());
    m->frames.StepSeconds(0.3);
    EXPECT_FALSE(dialogues->wordSearchOpen);
    EXPECT_FALSE(dialogues->WordSearchCanvasGroup()->IsActive());
    EXPECT_FALSE(dialogues->CloseTopmost());

    // Opening again: empty input, the empty line, no marked result, the cursor asked for.
    const int focus = search->InputField()->FocusRequests();
    dialogues->OpenSearch();
    EXPECT_GT(search->InputField()->FocusRequests(), focus);
    EXPECT_EQ(search->InputField()->Text(), QString());
    EXPECT_EQ(search->ResultText()->Text(), search->resultTextEmpty);
    // The tap on Zeit had set this id, and -1 stands for no selection.
    EXPECT_EQ(search->lastClickWordIndex, -1);
    EXPECT_EQ(search->ResultList()->rowCount(), 0);
}

TEST_F(Search, ACardOpenedAgainWhileItFadesOutStaysOpen)
{
    Type(QStringLiteral("zeit"));
    Cell(0)->MyParent()->OnClick();
    m->frames.StepSeconds(0.3);
    dialogues->ToggleWordInfoDialogue(0); // closing
    // Five frames leave the panel partway through its fade, so the next tap meets a closing that
    // is still running.
    m->frames.Step(5);
    Cell(1)->MyParent()->OnClick();       // opened again during the fade
    // Long enough for the old fade to have ended as well. If it were still running beside the new
    // one, it would switch the panel off by now.
    m->frames.StepSeconds(0.5);
    EXPECT_TRUE(dialogues->wordInfoOpen);
    EXPECT_TRUE(dialogues->WordInfoPanelCanvasGroup()->IsActive());
    EXPECT_DOUBLE_EQ(dialogues->WordInfoPanelCanvasGroup()->Alpha(), 1.0);
    EXPECT_EQ(dialogues->WordInfo()->myWord.lemma, QStringLiteral("Zeitung"));
}

TEST_F(Search, ASearchOpenedAgainWhileItFadesOutStaysOpen)
{
    dialogues->ToggleWordSearchDialogue(0); // closing
    m->frames.Step(5);
    dialogues->OpenSearch();
    m->frames.StepSeconds(0.5);
    EXPECT_TRUE(dialogues->wordSearchOpen);
    EXPECT_TRUE(dialogues->WordSearchCanvasGroup()->IsActive());
    EXPECT_DOUBLE_EQ(dialogues->WordSearchCanvasGroup()->Alpha(), 1.0);
    // Being visible is not enough, so this checks that the reopened search still answers.
    Type(QStringLiteral("zeit"));
    EXPECT_GT(search->ResultCount(), 0);
}

// --- The index gives the database's answer ---

TEST_F(Search, TheIndexAnswersLikeTheDatabaseOnTheFixture)
{
    // Loads an index directly from the database file, apart from whatever the open dialogue is
    // loading.
    auto index = WordSearchIndex::Load(m->db->connectionString);
    ASSERT_TRUE(index->Valid());
    // Small limits also test the order, since both sides have to keep the same first words when
    // the list is cut.
    for (const QString& p : {QStringLiteral("e"), QStringLiteral("ung"), QStringLiteral("SEE"), QStringLiteral("ü"),
                             QStringLiteral("Teil"), QStringLiteral("tum"), QStringLiteral("x"), QStringLiteral("'")})
        for (int limit : {1, 3, 51})
            EXPECT_EQ(index->Search(p, limit), m->db->WordSearchByPhrase(p, limit)) << p.toStdString() << " " << limit;
}

TEST_F(Search, TheIndexLoadsInTheBackgroundAndIsKeptForTheNextMenu)
{
    // Opening the search in SetUp started the load; until it is there the database answers.
    EXPECT_TRUE(search->IndexRequested());
    // Waits up to 500 times 10 milliseconds, five seconds in all. No frames are stepped meanwhile,
    // so becoming ready must not depend on them.
    for (int i = 0; i < 500 && !search->IndexReady(); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(search->IndexReady());
    Type(QStringLiteral("zeit"));
    const QStringList withIndex = Lemmas();
    EXPECT_EQ(withIndex.value(0), QStringLiteral("Zeit"));
    // A menu loaded again finds the index at once, when its search opens.
    WordSearchDialogues* again = MakeDialogues();
    // Nothing waits after this toggle, so the index must outlive the dialogues that loaded it.
    again->ToggleWordSearchDialogue(0);
    EXPECT_TRUE(again->Search()->IndexReady());
}

TEST_F(Search, TheMenuAloneDoesNotLoadTheIndex)
{
    // A fresh set is needed because SetUp has already opened the search of the first one, which
    // requests the index.
    WordSearchDialogues* menu = MakeDialogues();
    // A full second of frames shows that time alone does not start the load.
    m->frames.StepSeconds(1.0);
    EXPECT_FALSE(menu->Search()->IndexRequested());
    menu->ToggleWordSearchDialogue(0);
    EXPECT_TRUE(menu->Search()->IndexRequested());
}

// Types each input into a search whose index was never loaded and into one whose index is ready:
// the same words in the same order and the same result line. The database answers the first one
// except for the phrases with "ß" or "ss" (there the index reads them as the same letters): those
// wait for the index, which is then ready for the rest.
void ExpectTheSameAnswerWithoutTheIndex(SearchFixture& f, const QStringList& inputs)
{
    // MakeDialogues copies this flag into the set it builds, so it must be set before each call:
    // plain gets false and indexed gets true.
    f.loadSearchIndex = false;
    WordSearchDialogues* plain = f.MakeDialogues();
    f.loadSearchIndex = true;
    WordSearchDialogues* indexed = f.MakeDialogues();
    // Loads the index at once, so that the comparison never depends on how fast the background
    // load is.
    indexed->Search()->LoadIndexNow();
    ASSERT_TRUE(indexed->Search()->IndexReady());
    plain->ToggleWordSearchDialogue(0);
    indexed->ToggleWordSearchDialogue(0);
    f.m->frames.StepSeconds(0.3);
    // Stays true once a phrase has needed the index, because plain keeps the index from then on.
    bool waited = false;
    for (const QString& input : inputs) {
        // Fold turns "ß" into "ss", so both "ß" and "wass" count as phrases that only the index
        // answers.
        const bool onlyIndex = WordSearchIndex::Fold(WordSearchManager_reuse::PhraseOf(input)).find("ss") != std::string::npos;
        waited = waited || onlyIndex;
        QStringList answers[2];
        QString lines[2];
        WordSearchManager_reuse* searches[2] = {plain->Search(), indexed->Search()};
        for (int i = 0; i < 2; ++i) {
            searches[i]->InputField()->SetTextFromUser(input);
            // Genus and id go into the text beside the lemma, so that two words with the same
            // spelling are still told apart.
            for (const WordItem& item : searches[i]->Items())
                answers[i] << QStringLiteral("%1 %2 %3").arg(item.wordData.lemma).arg(item.wordData.genus).arg(item.wordData.index);
            lines[i] = searches[i]->ResultText()->Text();
        }
        EXPECT_EQ(answers[0].join(QStringLiteral(", ")).toStdString(), answers[1].join(QStringLiteral(", ")).toStdString())
            << input.toStdString();
        EXPECT_EQ(lines[0].toStdString(), lines[1].toStdString()) << input.toStdString();
        // With the fixture list this is false from "zeit" through the empty input, turns true at
        // "wass" and stays true for the final "e". A true value too early would mean that the
        // index had answered in place of the database.
        EXPECT_EQ(plain->Search()->IndexReady(), waited) << input.toStdString();
    }
    EXPECT_TRUE(waited) << "the table has no phrase only the index answers";
}

TEST_F(Search, ResultsAreTheSameBeforeTheIndexIsThere)
{
    // "e" stands on both sides of the "ss" phrases, so plain answers it once from the database and
    // once with the index ready.
    ExpectTheSameAnswerWithoutTheIndex(*this, {"zeit", "e", "ung", "SEE", "ü", "Haus!tür", "tum", "x", "!", "",
                                               "wass", "ß", "Waßer", "WASSER", "e"});
}

TEST_F(Search, TheResetClosesTheCardAfterItsWaitWithoutFading)
{
    Type(QStringLiteral("zeit"));
    Cell(0)->MyParent()->OnClick();
    m->frames.StepSeconds(0.3);
    // The closing runs as a routine over frames, so calling it changes nothing until frames are
    // stepped.
    dialogues->StartRoutine(dialogues->ToggleWordsInfoDialogueReset(0.1));
    m->frames.Step(2);
    EXPECT_TRUE(dialogues->WordInfoPanelCanvasGroup()->IsActive());
    // Only a little longer than the wait of 0.1 seconds, which leaves hardly any room for a fade
    // before the panel must be off.
    m->frames.StepSeconds(0.12);
    EXPECT_FALSE(dialogues->wordInfoOpen);
    EXPECT_FALSE(dialogues->WordInfoPanelCanvasGroup()->IsActive());
}

// --- On the shipped dictionary ---

class ShippedSearch : public ::testing::Test, public SearchFixture {
protected:
    // Opens nothing by itself, so a test can load the index before its search is opened.
    ShippedSearch() : SearchFixture(gv::test::ShippedContentDb()) {}
};

TEST_F(ShippedSearch, ZeitShowsZeitZeitungZeitschriftAtOnce)
{
    MakeDialogues();
    // The index is ready before anything is typed, so the spellings of "ß" below are answered
    // without a wait.
    search->LoadIndexNow();
    ASSERT_TRUE(search->IndexReady());
    dialogues->OpenSearch();
    m->frames.StepSeconds(0.3);
    Type(QStringLiteral("zeit"));
    const QStringList lemmas = Lemmas();
    // More than 50 words match, so the list is cut at the limit and the line carries the plus.
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("50+ Ergebnisse"));
    EXPECT_EQ(lemmas.value(0), QStringLiteral("Zeit")) << lemmas.join(' ').toStdString();
    for (const char* w : {"Zeit", "Zeitung", "Zeitschrift"})
        EXPECT_TRUE(lemmas.contains(QString::fromUtf8(w))) << w;
    // "ss" for "ß" and the other way round.
    for (const QString& typed : {QStringLiteral("straße"), QStringLiteral("strasse"), QStringLiteral("STRASSE")}) {
        Type(typed);
        EXPECT_EQ(Lemmas().value(0), QStringLiteral("Straße")) << typed.toStdString();
    }
    // The two spellings meet in both directions: "fuss" finds a lemma written with "ß", and "Fluß"
    // finds one written with "ss".
    Type(QStringLiteral("fuss"));
    EXPECT_EQ(Lemmas().value(0), QStringLiteral("Fuß"));
    Type(QStringLiteral("Fluß"));
    EXPECT_EQ(Lemmas().value(0), QStringLiteral("Fluss"));
}

TEST_F(ShippedSearch, ResultsAreTheSameBeforeTheIndexIsThere)
{
    // "zeit" comes back at the end, after "fuß" has made plain wait for the index, so both sources
    // are compared on the same phrase.
    ExpectTheSameAnswerWithoutTheIndex(*this, {"a", "zeit", "sch", "ÄRZ", "lich", "Rotes Kreuz", "xyzq", "fuß",
                                               "Straße", "strasse", "Fluß", "ss", "zeit"});
}

TEST_F(ShippedSearch, TheIndexAnswersLikeTheDatabase)
{
    auto index = WordSearchIndex::Load(m->db->connectionString);
    ASSERT_TRUE(index->Valid());
    // Guards against an index that loaded only part of the dictionary yet still reports itself
    // valid.
    EXPECT_GT(index->Size(), 100'000);
    // (Phrases without "ß" or "s": the index reads "ß" as "ss", the reader does not.)
    const QStringList phrases = {"a", "e", "q", "y", "ä", "Ö", "x", "zu", "qu", "yx", "ung", "sch", "ÄRZ",
                                 "haus", "zeit", "Stra", "Rotes Kreuz", "lich", "xyzq", "é", "Zeitung",
                                 "O’", "'", "-", " ", ".", "Übung", "ÜBER"};
    // Limit 1 compares just the first word, and 51 goes one past the 50 rows the search shows.
    for (const QString& p : phrases)
        for (int limit : {1, 51})
            EXPECT_EQ(index->Search(p, limit), m->db->WordSearchByPhrase(p, limit)) << p.toStdString() << " " << limit;
}

} // namespace
