// The menu's dialogues over the fixture content and a real user database: creating, deleting and
// sharing own lessons, adding and deleting their words, a pasted link, the reloads that follow
// own lessons by id while a link import moves them, the side panels with their texts and sounds,
// the two prompts and the walk to the own lessons when the learner accepts the offer.
#include "menu_support.h"

#include "content/databasemanager.h"
#include "engagement/hyperlinkbuttonmail.h"
#include "menu/infotexts.h"
#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/qrcode.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"
#include "platform/system.h"
#include "progress/statisticsmanager.h"
#include "search/searchdialogues.h"
#include "settings/playerprefsservice.h"
#include "settings/settingspanel.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace gv;
using gv::test::MenuFixture;

namespace {

// A book number and a chapter id, not list positions: GoTo looks both up through BookIndex and
// ChapterIndex. Code that indexes allBooks has to convert first, as the sharing test does with
// BookIndex(kOwnBook).
constexpr int32_t kOwnBook = 9999;
constexpr int32_t kOwnChapter = 99991;

// The order in a test matters: MenuFixture's constructor builds the managers, SetUp loads the
// screen, then the test stores lessons, makes the link manager if it needs one, and calls Open.
// The menu pointer is null until Open, so taps and GoTo come after it.
class MenuDialogues : public ::testing::Test, public MenuFixture {
protected:
    void SetUp() override
    {
        // The menu is the active screen: the link import rebuilds its level there.
        m->screens.LoadScreen(QStringLiteral("MenuScreen"));
    }

    // Counts over the whole recording since the start of the test or the last sound.Clear(), so a
    // second use of the same clip in one test adds to the first.
    int Count(const QString& clip) const { return int(sound.OneShots().count(clip)); }

    // Own lessons with these ids stored (lessons in between are made and deleted again).
    void StoreOwnLessons(const QList<int32_t>& ids, int words = 6)
    {
        // The list must not be empty, since the result of max_element is dereferenced. For {0, 2}
        // the top is 2: lessons 0, 1 and 2 are made, then 1 is deleted, which leaves a gap. Name
        // and id agree as long as the store was empty before.
        const int32_t top = *std::max_element(ids.begin(), ids.end());
        for (int32_t id = 0; id <= top; ++id) {
            QList<int32_t> w;
            // Word ids run round 1 to 12 and start three further on for each lesson: lesson 0 gets
            // 1 to 6, lesson 2 gets 7 to 12, lesson 3 gets 10, 11, 12, 1, 2, 3. Up to 12 words a
            // lesson holds no duplicate. Some tests pick a new word by knowing these ranges.
            for (int i = 0; i < words; ++i)
                w << 1 + (id * 3 + i) % 12;
            m->AddUserLesson(QStringLiteral("Lektion %1").arg(id), w);
        }
        // Deleting waits until every lesson exists. A new lesson takes a free id in a gap, so
        // deleting while still creating would hand the freed id to the next lesson and shift the
        // rest.
        for (int32_t id = 0; id <= top; ++id)
            if (!ids.contains(id))
                m->userLessons->UserLessonDelete(id);
        // The changes above went to the user database; the curriculum the menu draws its list from
        // is loaded again so that both agree before Open.
        m->LoadCurriculum();
    }

    // Reads the store and not the menu, so a test can compare what was saved with what is shown.
    // The tests compare whole lists, so the order counts as well as the ids.
    QList<int32_t> StoredIds() const
    {
        QList<int32_t> out;
        for (const UserLesson& l : m->userLessons->GetAllUserLessons())
            out << l.id;
        return out;
    }

    // Entries of -1 are left out, so size, last() and positions in the result refer to real words.
    // A word id the dictionary lacks stays in, because the list comes from the store.
    QList<int32_t> StoredWords(int32_t id) const
    {
        QList<int32_t> out;
        for (int32_t w : m->userLessons->GetUserLessonFromId(id).lessonWords)
            if (w != -1)
                out << w;
        return out;
    }

    // The loaded flag is set before the manager is made, so it is already true when the frame at
    // the end runs. The tests call this before Open, and links stays null without it.
    ProcessDeepLinkManager* MakeLinks()
    {
        DeeplinkCollaborators c;
        c.db = m->db;
        c.users = m->userLessons;
        c.data = m->dc;
        c.screens = &m->screens;
        m->db->everythingLoaded = true;
        links = new ProcessDeepLinkManager(nullptr, c);
        links->DontDestroyOnLoad();
        m->frames.Step();
        return links;
    }

    // The search over the menu (without its background index), adding through the menu.
    WordSearchDialogues* MakeSearch()
    {
        // Needs an open menu, which becomes the parent and is told of the search at the end. The
        // callback captures the fixture and reads its menu pointer at the moment a word is added.
        WordSearchDialoguesCollaborators c;
        c.db = m->db;
        c.stats = m->stats;
        c.prefs = m->prefs;
        c.userLessons = m->userLessons;
        c.audio = audio;
        c.loadSearchIndex = false;
        c.addWordToLesson = [this](const WordSimple& w) { menu->UserLessonAddWord(w); };
        search = new WordSearchDialogues(menu, c);
        menu->SetSearchDialogues(search);
        return search;
    }

    // Takes the position in the shown list, not the lesson id; with ids 1, 2, 3 stored, position 1
    // is lesson 2. The 0.3 s are 18 frames, enough for the 0.25 s animation. A failed ASSERT here
    // ends this helper but not the calling test.
    void OpenInfo(int position)
    {
        ASSERT_TRUE(LessonButton(position)->ButtonMain()->Click());
        RunFor(0.3);
        ASSERT_TRUE(menu->LessonInfoOpen());
    }

    // Builds the link with the encoder and address the app uses for its own links, so an import
    // test covers the full way from text to stored lesson.
    QString Link(const QString& name, const QList<int32_t>& words) const
    {
        return Utility::AppLink(Utility::EncodeUserLessonToBase64(name, words));
    }

    ProcessDeepLinkManager* links = nullptr;
    WordSearchDialogues* search = nullptr;
};

// --- Create, delete, share ----------------------------------------------------------------------

TEST_F(MenuDialogues, CreatingTakesTheFreeIdBetweenAndOpensThatLesson)
{
    // Leaves id 1 free between two lessons, so the new lesson must land in the middle of the list
    // and not at its end.
    StoreOwnLessons({0, 2});
    Open();
    GoTo(kOwnBook, kOwnChapter);
    QSignalSpy offerOff(menu, &MenuScreenController::ownLessonOfferDisabled);
    ASSERT_TRUE(menu->LessonButtonUserCreate()->Click());
    EXPECT_TRUE(menu->importantPopupOpen);
    EXPECT_EQ(fader->AlphaTarget(), 0.3);
    EXPECT_EQ(fader->SortOrder(), 8);
    RunFor(0.3); // the name field gets the focus after 0.25 s
    EXPECT_GE(menu->CreateDialogue()->InputField()->FocusRequests(), 1);
    // The spaces stand for careless typing: the stored name below is expected without them.
    menu->CreateDialogue()->InputField()->SetTextFromUser(QStringLiteral("  Tiere  "));
    ASSERT_TRUE(menu->CreateDialogue()->ButtonConfirm()->Click());
    RunFor(0.5);
    EXPECT_FALSE(menu->importantPopupOpen);
    EXPECT_EQ(Count(QStringLiteral("confirm")), 1);
    EXPECT_EQ(offerOff.count(), 1);
    EXPECT_EQ(StoredIds(), (QList<int32_t>{0, 1, 2}));
    EXPECT_EQ(m->userLessons->GetUserLessonFromId(1).name, QStringLiteral("Tiere"));
    // The new lesson is the second of the list and its information is open.
    ASSERT_EQ(menu->LessonButtons().size(), 3);
    EXPECT_TRUE(menu->LessonInfoOpen());
    // Position and id are both 1 here, because the ids 0, 1, 2 now have no gap. The two checks
    // still cover different values: the place in the list and the id in the store.
    EXPECT_EQ(menu->currentLessonIndex, 1);
    EXPECT_EQ(menu->CurrentOwnLessonId(), 1);
    EXPECT_EQ(menu->LessonInfo()->LessonNameText()->Text(), QStringLiteral("Tiere"));
    EXPECT_EQ(menu->LessonInfo()->MinimumWordText()->Text(), QStringLiteral("Bitte füge mindestens 6 Wörter hinzu"));
    EXPECT_TRUE(menu->LessonInfo()->AddButton()->IsActive());
    // A new lesson has no words, so adding is offered while sharing stays off. The word test below
    // shows it switching on at six words.
    EXPECT_FALSE(menu->LessonInfo()->ShareButton()->Interactable());
    EXPECT_EQ(fader->AlphaTarget(), 0.0);
}

TEST_F(MenuDialogues, AConfirmWithoutAStoredLessonOpensNothing)
{
    // One lesson is there on purpose: a confirm that ignored the -1 would have something in the
    // list to open by mistake.
    StoreOwnLessons({0});
    Open();
    GoTo(kOwnBook, kOwnChapter);
    menu->UserLessonCreateNewDialogueOpen();
    RunFor(0.3);
    // The store refused the insert: no id (-1) to open.
    menu->UserLessonCreateNewDialogueConfirm(-1);
    RunFor(0.5);
    EXPECT_FALSE(menu->LessonInfoShown());
    // -1 is the index for no lesson chosen.
    EXPECT_EQ(menu->currentLessonIndex, -1);
    EXPECT_FALSE(menu->importantPopupOpen);
    // Cancel after open gives the flag back too.
    menu->UserLessonCreateNewDialogueOpen();
    EXPECT_TRUE(menu->importantPopupOpen);
    RunFor(0.3);
    ASSERT_TRUE(menu->CreateDialogue()->ButtonCancel()->Click());
    RunFor(0.3);
    EXPECT_FALSE(menu->importantPopupOpen);
    EXPECT_FALSE(menu->CreateDialogue()->CanvasGroup()->IsActive());
}

TEST_F(MenuDialogues, DeletingTheSecondOfThreeTakesItsCrownsAndRebuildsTheLevel)
{
    StoreOwnLessons({0, 1, 2});
    // Two lessons get results so the end can tell a deleted record from a kept one. The 0 given
    // for lesson 2 shows up there as one bronze crown, which has to survive the deletion of its
    // neighbour.
    m->stats->StatsLessonUpdate(1, 2);
    m->stats->StatsLessonUpdate(2, 0);
    m->LoadCurriculum();
    Open();
    GoTo(kOwnBook, kOwnChapter);
    ASSERT_TRUE(LessonButton(1)->UserButtonDelete()->Click());
    // This holds the lesson id, not the position. Here both are 1; the import test further down
    // tells them apart, where the button at position 0 gives id 1.
    EXPECT_EQ(menu->UserLessonNumberToBeDeleted, 1);
    EXPECT_EQ(menu->DeleteText()->Text(), QStringLiteral("\"Lektion 1\""));
    EXPECT_TRUE(menu->DeleteGroup()->IsActive());
    RunFor(0.3);
    ASSERT_TRUE(menu->DeleteConfirm()->Click());
    RunFor(0.4);
    EXPECT_EQ(Count(QStringLiteral("delete")), 1);
    EXPECT_EQ(StoredIds(), (QList<int32_t>{0, 2}));
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(1).crowns.gold, 0);
    EXPECT_EQ(m->stats->StatsLessonQueryByLessonId(2).crowns.bronze, 1);
    ASSERT_EQ(menu->LessonButtons().size(), 2);
    EXPECT_EQ(menu->currentLessonIndex, -1);
    EXPECT_FALSE(menu->DeleteGroup()->IsActive());
    // Two lessons stored and eight still possible: the text counts down from a limit of ten.
    EXPECT_EQ(menu->LessonButtonUserCreateMaxLessons()->Text(), QStringLiteral("Du kannst noch 8 eigene Übungen hinzufügen."));
    // Cancel deletes nothing.
    ASSERT_TRUE(LessonButton(0)->UserButtonDelete()->Click());
    RunFor(0.3);
    ASSERT_TRUE(menu->DeleteCancel()->Click());
    RunFor(0.3);
    EXPECT_EQ(StoredIds(), (QList<int32_t>{0, 2}));
}

TEST_F(MenuDialogues, SharingShowsTheLinkMailsItAndDrawsItsCode)
{
    // Six words is the smallest lesson whose share button can be tapped.
    StoreOwnLessons({0}, 6);
    Open();
    GoTo(kOwnBook, kOwnChapter);
    OpenInfo(0);
    ASSERT_TRUE(menu->LessonInfo()->ShareButton()->Click());
    UserLessonShareDialogue* share = menu->ShareDialogue();
    const Lesson& lesson = m->dc->allBooks[BookIndex(kOwnBook)].chapters[0].lessons[0];
    const QString code = Utility::EncodeUserLessonToBase64(lesson.name, lesson.lessonWords);
    // The dialogue keeps the bare code in text, while the field and the QR code carry the page
    // address with the code behind it.
    EXPECT_EQ(share->text, code);
    EXPECT_EQ(share->InputField()->Text(), ShareSettings{}.sharePageAddress + code);
    EXPECT_EQ(share->QrText(), share->InputField()->Text());
    const QrSymbol qr = QrSymbol::Encode(share->QrText());
    // QR versions start at 1, so a version above 0 shows that the whole link went into a symbol.
    EXPECT_GT(qr.version, 0);

    // The recorder takes the place of the desktop's opener, so the mail tap starts no mail program
    // and its address can be read back. It is declared before the scoped object that points to it
    // and therefore outlives it.
    RecordingUrlOpener urls;
    ScopedUrlOpener useUrls(&urls);
    RunFor(0.3);
    ASSERT_TRUE(share->MailButton()->Click());
    ASSERT_EQ(urls.Opened().size(), 1);
    // (QUrl writes the escapes with capitals.)
    const QString mail = urls.Opened()[0].toString(QUrl::FullyEncoded).toLower();
    EXPECT_TRUE(mail.startsWith(QStringLiteral("mailto:?subject=genuvo%20lektion%3a%20lektion%200&body=ich%20m%c3%b6chte")))
        << mail.toStdString();
    // Both sides are lowered before comparing, because MyEscapeURL writes its escapes in small
    // letters and QUrl in capitals. The start checked above has no recipient: the learner chooses
    // one in the mail program.
    EXPECT_TRUE(mail.contains(HyperlinkButtonMail::MyEscapeURL(share->InputField()->Text()).toLower())) << mail.toStdString();
    ASSERT_TRUE(share->ConfirmButton()->Click());
    RunFor(0.3);
    EXPECT_FALSE(share->CanvasGroup()->IsActive());
    EXPECT_EQ(fader->AlphaTarget(), 0.0);

    // The same dialogue recommends the app (from the info panel): its page, the text, the code.
    menu->CloseLessonWordsDialogue();
    RunFor(0.3);
    menu->ToggleInfoPanel();
    RunFor(0.3);
    ASSERT_TRUE(menu->RecommendButton()->Click());
    EXPECT_TRUE(share->IsAppRecommendation());
    EXPECT_EQ(share->InputField()->Text(), share->sharingUtility.desktopPageLink);
    EXPECT_EQ(share->QrText(), share->sharingUtility.desktopPageLink);
    EXPECT_EQ(share->sharingUtility.subjectString, QStringLiteral("Genuvo"));
    EXPECT_TRUE(share->sharingUtility.messageString.endsWith(QStringLiteral("\nLinux: ") + share->sharingUtility.desktopPageLink));
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0)); // the dialogue over the info panel first
    // No frame has run since the key, so the group is still fading out and would count as active.
    // The fade's target already tells that it is closing.
    EXPECT_FALSE(CanvasGroupFader::TargetVisible(share->CanvasGroup()));
    EXPECT_TRUE(menu->InfoOpen());
}

// --- Words of an own lesson -------------------------------------------------------------------

TEST_F(MenuDialogues, WordsComeFromTheSearchInAddModeAndGoByTheirDeleteControl)
{
    // Five words is one below the minimum, so a single added word has to flip the hint and the
    // share button.
    StoreOwnLessons({0}, 5);
    Open();
    MakeSearch();
    GoTo(kOwnBook, kOwnChapter);
    OpenInfo(0);
    ASSERT_TRUE(menu->LessonInfo()->AddButton()->Click());
    ASSERT_TRUE(search->WordSearchOpen());
    // Mode 1 is the search in its add mode, and lessonId names the lesson that will receive the
    // word.
    EXPECT_EQ(search->Search()->WordSearchMode(), 1);
    EXPECT_EQ(search->Search()->lessonId, 0);
    RunFor(0.3);
    WordSimple word;
    // Lesson 0 holds the words 1 to 5, so 11 is new to it and must end up last in the stored list.
    word.Setup(11, 1, QStringLiteral("Wort"));
    // Goes through the search as a tap on a result would; the callback set in MakeSearch passes
    // the word to the menu, which stores it, closes the search and updates the list.
    ASSERT_TRUE(search->Search()->UserLessonAddWordToLesson(word));
    RunFor(0.4);
    EXPECT_EQ(StoredWords(0).size(), 6);
    EXPECT_EQ(StoredWords(0).last(), 11);
    EXPECT_FALSE(search->WordSearchOpen());
    EXPECT_EQ(menu->LessonInfo()->WordCount(), 6);
    EXPECT_EQ(menu->LessonInfo()->SelectedIndex(), 5);   // the new word, selected at the end
    EXPECT_FALSE(menu->LessonInfo()->MinimumWordText()->IsActive());
    EXPECT_TRUE(menu->LessonInfo()->ShareButton()->Interactable());
    EXPECT_EQ(LessonButton(0)->DetailText()->Text(), QStringLiteral("6 Wörter"));

    // The word id is kept before the deletion, since the positions behind it move up afterwards
    // and position 1 would name another word.
    const int32_t second = StoredWords(0)[1];
    // Sends the signal the row's delete control stands for; 1 is the row in the shown list.
    emit menu->LessonInfo()->wordDeleteRequested(1);
    RunFor(0.3);
    EXPECT_EQ(StoredWords(0).size(), 5);
    EXPECT_FALSE(StoredWords(0).contains(second));
    EXPECT_EQ(Count(QStringLiteral("delete")), 1);
    EXPECT_EQ(menu->LessonInfo()->WordCount(), 5);
    // From the keyboard: the selected word goes with Delete, A opens the search to add.
    const int32_t first = StoredWords(0)[0];
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Down, 0));
    // The Delete key acts on the selected row, so the test first makes sure that Down landed on
    // row 0, whose word it remembered.
    ASSERT_EQ(menu->LessonInfo()->SelectedIndex(), 0);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Delete, 0));
    RunFor(0.3);
    EXPECT_EQ(StoredWords(0).size(), 4);
    EXPECT_FALSE(StoredWords(0).contains(first));
    EXPECT_TRUE(menu->HandleKey(Qt::Key_A, 0));
    EXPECT_TRUE(search->WordSearchOpen());
}

TEST_F(MenuDialogues, DeletingARowAfterAWordTheDictionaryLacksDeletesThatRowsWord)
{
    // The second id has no dictionary entry, so shown rows and stored words drift apart: row 2
    // shows word 3, while place 2 in the stored list holds word 2. Deleting by the bare row number
    // would take the wrong word.
    m->AddUserLesson(QStringLiteral("Lücke"), {1, 99999999, 2, 3});
    m->LoadCurriculum();
    Open();
    GoTo(kOwnBook, kOwnChapter);
    OpenInfo(0);
    ASSERT_EQ(menu->LessonInfo()->WordCount(), 3); // the missing word has no row
    ASSERT_EQ(menu->LessonInfo()->ItemAt(2)->word.index, 3);
    emit menu->LessonInfo()->wordDeleteRequested(2);
    RunFor(0.3);
    // Word 3 is gone, and the id without an entry is still in place: deleting a row must not tidy
    // it away.
    EXPECT_EQ(StoredWords(0), (QList<int32_t>{1, 99999999, 2}));
}

// --- Own lessons followed by id while a link moves them ---------------------------------------

TEST_F(MenuDialogues, AnImportBeforeTheOpenLessonKeepsEveryPositionOnItsLesson)
{
    // Id 0 is left free, so the import below takes it and goes to the front of the list. The
    // lessons 1, 2, 3 then move from positions 0, 1, 2 to 1, 2, 3.
    StoreOwnLessons({1, 2, 3});
    // The last played round is remembered by position, so it goes stale in the same way as the
    // open lesson when the list moves.
    m->dc->previousRoundBookIndex = BookIndex(kOwnBook);
    m->dc->previousRoundChapterIndex = 0;
    m->dc->previousRoundLessonIndex = 2; // lesson id 3
    MakeLinks();
    Open();
    MakeSearch();
    GoTo(kOwnBook, kOwnChapter);
    OpenInfo(1); // lesson id 2
    ASSERT_TRUE(menu->LessonInfo()->AddButton()->Click());
    RunFor(0.3);
    ASSERT_TRUE(search->WordSearchOpen());

    // The import takes id 0: every lesson moves one place down the list.
    links->onDeepLinkActivated(Link(QStringLiteral("Neu"), {4, 5, 6, 7, 8, 9}));
    RunFor(0.2);
    ASSERT_EQ(StoredIds(), (QList<int32_t>{0, 1, 2, 3}));
    ASSERT_EQ(menu->LessonButtons().size(), 4);
    // The position moves from 1 to 2 while the id stays 2. A reload that kept the old position
    // would now show lesson 1.
    EXPECT_EQ(menu->currentLessonIndex, 2);
    EXPECT_EQ(menu->CurrentOwnLessonId(), 2);
    EXPECT_TRUE(LessonButton(2)->Outlined());
    EXPECT_EQ(m->dc->previousRoundLessonIndex, 3);
    // The preferences hold the position too and must move along with it, or the next start would
    // return to the wrong lesson.
    EXPECT_EQ(m->prefs->GetPreviousLesson(), 3);

    // The search still adds to lesson 2, the list shows lesson 2.
    WordSimple word;
    // Lesson 2 was made with the words 7 to 12, so word 2 is new to it. If it went to the imported
    // lesson instead, that one would have more than the six words checked below.
    word.Setup(2, 0, QStringLiteral("Wort"));
    ASSERT_TRUE(search->Search()->UserLessonAddWordToLesson(word));
    RunFor(0.4);
    EXPECT_EQ(StoredWords(2).last(), 2);
    EXPECT_EQ(StoredWords(0).size(), 6);
    EXPECT_EQ(menu->LessonInfo()->LessonNameText()->Text(), QStringLiteral("Lektion 2"));
    EXPECT_EQ(menu->LessonInfo()->WordCount(), 7);
    // Sharing shares lesson 2.
    ASSERT_TRUE(menu->LessonInfo()->ShareButton()->Click());
    EXPECT_EQ(menu->ShareDialogue()->lessonName, QStringLiteral("Lektion 2"));
}

TEST_F(MenuDialogues, TheDeleteDialogueDeletesTheLessonItAskedAboutAfterAnImport)
{
    StoreOwnLessons({1, 2});
    MakeLinks();
    Open();
    GoTo(kOwnBook, kOwnChapter);
    ASSERT_TRUE(LessonButton(0)->UserButtonDelete()->Click()); // lesson id 1
    links->onDeepLinkActivated(Link(QStringLiteral("Neu"), {4, 5, 6, 7, 8, 9}));
    RunFor(0.3);
    ASSERT_EQ(StoredIds(), (QList<int32_t>{0, 1, 2}));
    // After the import position 0 belongs to the new lesson, but the open question still names id
    // 1. Confirming it by position would delete the lesson that just arrived.
    EXPECT_EQ(menu->UserLessonNumberToBeDeleted, 1);
    EXPECT_EQ(menu->DeleteText()->Text(), QStringLiteral("\"Lektion 1\""));
    ASSERT_TRUE(menu->DeleteConfirm()->Click());
    RunFor(0.3);
    EXPECT_EQ(StoredIds(), (QList<int32_t>{0, 2}));
}

TEST_F(MenuDialogues, ALessonThatWentClosesItsInformation)
{
    StoreOwnLessons({0, 1});
    Open();
    GoTo(kOwnBook, kOwnChapter);
    OpenInfo(1);
    // Gone behind the menu's back (the developer tools, another window's import ...).
    m->userLessons->UserLessonDelete(1);
    // Brings the loaded lessons in line with the store while the menu still shows the old list.
    // The routine started next is the one that follows a link import, here run without one.
    m->Run(m->dc, m->dc->LoadUserLessons());
    menu->StartRoutine(menu->ReloadUserLessonsFromDeeplink());
    RunFor(0.4);
    EXPECT_FALSE(menu->LessonInfoShown());
    EXPECT_EQ(menu->currentLessonIndex, -1);
    EXPECT_EQ(menu->LessonButtons().size(), 1);
}

TEST_F(MenuDialogues, APastedLinkIsImported)
{
    MakeLinks();
    Open();
    GoTo(kOwnBook, kOwnChapter);
    ASSERT_TRUE(menu->ImportLinkField()->IsActive());
    EXPECT_FALSE(menu->ImportLinkButton()->Interactable());
    // Text copied from a mail or a page often brings spaces and a line end along; the import has
    // to accept the link in spite of them.
    menu->ImportLinkField()->SetTextFromUser(QStringLiteral("  ") + Link(QStringLiteral("Obst"), {1, 2, 3, 4, 5, 6}) + QStringLiteral("\n"));
    ASSERT_TRUE(menu->ImportLinkButton()->Click());
    RunFor(0.3);
    EXPECT_EQ(menu->ImportLinkField()->Text(), QString());
    // The store was empty, so the imported lesson gets the first id, 0.
    ASSERT_EQ(StoredIds(), (QList<int32_t>{0}));
    EXPECT_EQ(menu->LessonButtons().size(), 1);
    ASSERT_EQ(links->OpenDialogues(), 1);
    EXPECT_EQ(links->CurrentDialogue()->GetKind(), DeeplinkImportResult::Kind::Success);
    // Another chapter shows neither the field nor the button.
    menu->HomeButton();
    // Home goes up two levels from the lessons, so it gets twice the usual time.
    RunFor(0.6);
    GoTo(1, 101);
    EXPECT_FALSE(menu->ImportLinkField()->IsActive());
    EXPECT_FALSE(menu->ImportLinkButton()->IsActive());
}

TEST_F(MenuDialogues, TheLastOwnLessonsPlaceIsKnownAlsoAtTheBooks)
{
    Open();
    EXPECT_FALSE(menu->wasLastInUserLessonDeeplink());
    GoTo(1, 101);
    EXPECT_FALSE(menu->wasLastInUserLessonDeeplink());
    menu->HomeButton();
    RunFor(0.6);
    GoTo(kOwnBook, kOwnChapter);
    EXPECT_TRUE(menu->wasLastInUserLessonDeeplink());
    menu->HomeButton();
    RunFor(0.6);
    // Level 0 is the books, 1 the chapters and 2 the lessons. The answer must hold here too, after
    // the chapter has been left.
    ASSERT_EQ(menu->MyMenuLevel, 0);
    EXPECT_TRUE(menu->wasLastInUserLessonDeeplink());
}

// --- Side panels --------------------------------------------------------------------------------

TEST_F(MenuDialogues, SidePanelsOpenWithTheBackwardClickAndCloseWithTheForwardClick)
{
    Open();
    struct Case {
        const char* name;
        std::function<void()> toggle;
        std::function<bool()> open;
    };
    const std::vector<Case> cases = {
        {"profile", [&] { menu->ToggleProfilePanel(); }, [&] { return menu->ProfileOpen(); }},
        {"settings", [&] { menu->ToggleSettingsPanel(); }, [&] { return menu->SettingsOpen(); }},
        {"info", [&] { menu->ToggleInfoPanel(); }, [&] { return menu->InfoOpen(); }},
        {"info popup", [&] { menu->ToggleInfoPopupPanel(0); }, [&] { return menu->InfoPopupOpen(); }},
    };
    for (const Case& c : cases) {
        // The checks below compare the whole recording and not a count, so anything recorded
        // earlier would fail them. An additional sound during the toggle fails them as well.
        sound.Clear();
        c.toggle();
        EXPECT_TRUE(c.open()) << c.name;
        EXPECT_EQ(sound.OneShots(), QStringList{QStringLiteral("backward")}) << c.name;
        RunFor(0.3);
        sound.Clear();
        c.toggle();
        EXPECT_FALSE(c.open()) << c.name;
        EXPECT_EQ(sound.OneShots(), QStringList{QStringLiteral("forward")}) << c.name;
        RunFor(0.3);
        // The next panel needs the dimmer cleared: a target left at 0.3 would mean that closing
        // this one forgot it.
        EXPECT_EQ(fader->AlphaTarget(), 0.0) << c.name;
    }
}

TEST_F(MenuDialogues, EscapeInTheSettingsClosesTheResetQuestionFirst)
{
    Open();
    menu->ToggleSettingsPanel();
    RunFor(0.3);
    ASSERT_NE(menu->SettingsPanelRef(), nullptr);
    // Opens the reset question inside the panel. The first Escape must be used up by the question
    // and leave the settings open; the second one closes them.
    ASSERT_TRUE(menu->SettingsPanelRef()->ClearPrefs()->ResetButton()->Click());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_TRUE(menu->SettingsOpen());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->SettingsOpen());
}

TEST_F(MenuDialogues, TheInfoPanelShowsBothVersionsAndItsPopupOneSubPanel)
{
    Open();
    menu->ToggleInfoPanel();
    EXPECT_EQ(menu->AppVersion()->Text(), QStringLiteral("<b>App Version</b> ") + AppInfo::VersionText());
    EXPECT_EQ(menu->DatabaseVersion()->Text(),
              QStringLiteral("<b>Datenbank Version</b> ") + QString::number(m->db->currentDatabaseVersion));
    // Text() gives the label with its markup as it was set, StyledText() what the view draws. The
    // bold tag has to come through the conversion as a tag and not as escaped text.
    EXPECT_TRUE(menu->AppVersion()->StyledText().startsWith(QStringLiteral("<b>App Version</b>")));
    RunFor(0.3);
    ASSERT_EQ(menu->InfoEntries().size(), 3);
    ASSERT_TRUE(menu->InfoEntries()[1]->Click());
    EXPECT_TRUE(menu->InfoPopupOpen());
    // The list is kept for the end of the test, where the same panels are checked again after the
    // popup was opened with -1.
    const QList<GameObject*> panels = menu->InfoPopupPanels();
    EXPECT_FALSE(panels[0]->IsActive());
    EXPECT_TRUE(panels[1]->IsActive());
    EXPECT_FALSE(panels[2]->IsActive());
    RunFor(0.3);
    // Escape closes the popup first, then the info panel; the dimmer stays while one shows.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->InfoPopupOpen());
    EXPECT_TRUE(menu->InfoOpen());
    EXPECT_EQ(fader->AlphaTarget(), 0.3);
    RunFor(0.3);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->InfoOpen());
    // -1 on a closed popup opens it with every sub-panel hidden; again, it closes.
    menu->ToggleInfoPopupPanel(-1);
    EXPECT_TRUE(menu->InfoPopupOpen());
    for (GameObject* p : panels)
        EXPECT_FALSE(p->IsActive());
    menu->ToggleInfoPopupPanel(-1);
    EXPECT_FALSE(menu->InfoPopupOpen());
}

TEST(InfoTexts, TheSourcesTableReadsAsOneBlockPerSource)
{
    // A small document with text on both sides of the table, so the test sees that the rows are
    // rewritten and the paragraphs around them stay.
    const QString md = QStringLiteral(
        "# Sources\n\nIntro line.\n\n| Source | What | Licence | Where |\n|---|---|---|---|\n"
        "| Ding 1.9 | genders | GPL-2.0-or-later | https://example.org/ding |\n| WordNet | categories | permissive | https://wordnet |\n\nAfter.\n");
    const QString r = InfoTexts::Readable(md);
    // Two spaces before a line end are a hard line break in Markdown. Without them the four facts
    // of a source would run together into one line.
    EXPECT_TRUE(r.contains(QStringLiteral("**Ding 1.9**  \nÜbernommen: genders  \nLizenz: GPL-2.0-or-later  \nHerkunft: https://example.org/ding")))
        << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("**WordNet**")));
    EXPECT_FALSE(r.contains(QStringLiteral("|")));
    EXPECT_FALSE(r.contains(QStringLiteral("Where")));   // the header row
    EXPECT_TRUE(r.contains(QStringLiteral("Intro line.")));
    EXPECT_TRUE(r.contains(QStringLiteral("After.")));
    // The shipped file is in the module and names its sources.
    const QString shipped = InfoTexts::Texts()[0];
    EXPECT_TRUE(shipped.contains(QStringLiteral("**Ding, Wörterbuch Deutsch–Englisch"))) << shipped.left(300).toStdString();
    EXPECT_TRUE(shipped.contains(QStringLiteral("Lizenz: ")));
    EXPECT_FALSE(shipped.contains(QStringLiteral("|---")));
    EXPECT_TRUE(InfoTexts::Texts()[1].contains(QStringLiteral("SIL Open Font License")));
}

// The learner reads the German list; the developers' list beside it must name the same sources.
TEST(InfoTexts, TheGermanSourcesNameEverySourceOfTheDevelopersList)
{
    // The variable must hold the root of the source tree. Without it the test fails and is not
    // skipped, so the two lists cannot drift apart unnoticed.
    const QByteArray root = qgetenv("GENUVO_TEST_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty());
    QFile english(QString::fromLocal8Bit(root) + QStringLiteral("/data/content/SOURCES.md"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    const QString en = QString::fromUtf8(english.readAll());
    const QString de = InfoTexts::SourcesMarkdown();
    ASSERT_FALSE(de.isEmpty());
    // Per table row: its licence and address cells, and the Debian packages and versions it names.
    const auto rows = [](const QString& md) {
        QStringList out;
        for (const QString& line : md.split(QLatin1Char('\n'))) {
            // Keeps table rows only: other lines do not start with a bar, and the line of dashes
            // under the header is dropped. The header itself is still in the list and is cut off
            // at the end.
            if (!line.startsWith(QLatin1Char('|')) || line.startsWith(QStringLiteral("|---")))
                continue;
            out << line;
        }
        return out.mid(1); // the header row
    };
    const QStringList enRows = rows(en), deRows = rows(de);
    // Rows are compared by position, so both lists must name their sources in the same order. This
    // check has to stop the test, because the loop uses the English row number to index the German
    // list.
    ASSERT_EQ(enRows.size(), deRows.size()) << "a source added to or removed from one list only";
    // Finds text in backquotes, web addresses up to a space, comma or bar, and numbers like 1.9 or
    // 3.0.1. A row with "Ding 1.9" and "GPL-2.0-or-later" gives 1.9 and 2.0. Such tokens are the
    // same in both languages, so they can be compared without translating.
    static const QRegularExpression named(QStringLiteral("`[^`]+`|https?://[^ ,|]+|\\b\\d+\\.\\d+(\\.\\d+)?\\b"));
    for (qsizetype i = 0; i < enRows.size(); ++i) {
        for (auto it = named.globalMatch(enRows[i]); it.hasNext();) {
            const QString token = it.next().captured();
            if (token.endsWith(QStringLiteral(".txt`")) || token.endsWith(QStringLiteral(".tsv`")))
                continue; // file names of this project: the German rows say what the files hold
            EXPECT_TRUE(deRows[i].contains(token)) << "row " << i << " lacks " << token.toStdString();
        }
    }
}

// --- Prompts ------------------------------------------------------------------------------------

TEST_F(MenuDialogues, TheRatePromptDimsOnItsOwnFaderAndEndsOnItsThanks)
{
    Open();
    QSignalSpy accepted(menu, &MenuScreenController::rateAppAccepted);
    QSignalSpy disabled(menu, &MenuScreenController::rateAppOfferDisabled);
    menu->RateAppDialogueOpen();
    EXPECT_EQ(menu->RateAppFader()->SortOrder(), 12);
    EXPECT_EQ(menu->RateAppFader()->AlphaTarget(), 0.3);
    EXPECT_EQ(fader->AlphaTarget(), 0.0); // the shared dimmer is not touched
    RunFor(0.3);
    EXPECT_TRUE(menu->RatePanelGroup()->IsActive());
    EXPECT_FALSE(menu->RateText()->Text().isEmpty());
    ASSERT_TRUE(menu->RateAccept()->Click());
    // The signal comes with the tap itself, before any frame runs; the change to the thanks needs
    // the frames after it.
    EXPECT_EQ(accepted.count(), 1);
    RunFor(0.3);
    EXPECT_FALSE(menu->RatePanelGroup()->IsActive());
    EXPECT_TRUE(menu->RateThanksGroup()->IsActive());
    ASSERT_TRUE(menu->RateThanksClose()->Click());
    RunFor(0.3);
    EXPECT_FALSE(menu->RateThanksGroup()->IsActive());
    EXPECT_EQ(menu->RateAppFader()->AlphaTarget(), 0.0);
    // "Nicht mehr fragen" turns the offer off and closes the question.
    menu->RateAppDialogueOpen();
    RunFor(0.3);
    ASSERT_TRUE(menu->RateNever()->Click());
    EXPECT_EQ(disabled.count(), 1);
    RunFor(0.3);
    EXPECT_FALSE(menu->RatePanelGroup()->IsActive());
}

TEST_F(MenuDialogues, TheOwnLessonOfferWaitsWhileTheCreationDialogueIsOpen)
{
    Open();
    GoTo(kOwnBook, kOwnChapter);
    menu->UserLessonCreateNewDialogueOpen();
    ASSERT_TRUE(menu->importantPopupOpen);
    menu->OwnLessonRequestShow();
    // The request is looked at every 5 s. This runs to 5.1 s and the next call to 10.1 s, so two
    // looks pass while the creation dialogue holds the flag.
    RunFor(5.1);
    EXPECT_FALSE(menu->OwnLessonGroup()->IsActive());
    RunFor(5.0);
    EXPECT_FALSE(menu->OwnLessonGroup()->IsActive());
    EXPECT_TRUE(menu->OwnLessonRequestWaiting());
    ASSERT_TRUE(menu->CreateDialogue()->ButtonCancel()->Click());
    // Runs to 14.1 s, short of the third look at 15 s: closing the dialogue does not bring the
    // offer up early. The 1.2 s after that pass this moment.
    RunFor(4.0); // the next 5-second step
    EXPECT_FALSE(menu->OwnLessonGroup()->IsActive());
    RunFor(1.2);
    EXPECT_TRUE(menu->OwnLessonGroup()->IsActive());
    EXPECT_EQ(menu->OwnLessonFader()->SortOrder(), 12);
    // Without a dialogue it shows after 5 s; leaving the menu drops a waiting offer.
    menu->OwnLessonDialogueClose();
    RunFor(0.3);
    QSignalSpy leaving(menu, &MenuScreenController::menuLeaving);
    menu->OwnLessonRequestShow();
    menu->Leave();
    // The second call must do nothing: the spy below expects one signal for both.
    menu->Leave();
    EXPECT_EQ(leaving.count(), 1);
    RunFor(5.5);
    EXPECT_FALSE(menu->OwnLessonGroup()->IsActive());
}

TEST_F(MenuDialogues, AcceptingTheOfferFromTheLessonsWalksHomeAndIntoTheOwnLessons)
{
    StoreOwnLessons({0});
    Open();
    QSignalSpy chapterOpened(menu, &MenuScreenController::ownLessonsChapterOpened);
    GoTo(1, 101);
    // The lesson information only opening: an explicit close, no lesson opened by the walk.
    ASSERT_TRUE(LessonButton(1)->ButtonMain()->Click());
    // No frame has run since the tap, so the offer opens while the lesson information is still
    // fading in. After the 0.1 s below the fade is not yet half done when the learner accepts.
    menu->OwnLessonDialogueOpen();
    RunFor(0.1);
    menu->OwnLessonOnClickConfirm();
    EXPECT_FALSE(CanvasGroupFader::TargetVisible(menu->OwnLessonGroup()));
    // Frame by frame: the information closes (0.25 s), up to the chapters, 0.25 s later up to the
    // books, 0.25 s later into the own-lessons book and 0.1 s later into its chapter.
    std::vector<std::pair<int, int>> changes; // frame, new level
    int level = menu->MyMenuLevel;
    bool infoShownAgain = false;
    // Steps singly for 2 s, since RunFor would hide in which frame a level changed.
    for (int f = 1; f <= 120; ++f) {
        m->frames.Step();
        // By frame 20, a third of a second, the 0.25 s closing is over. Information seen later
        // than that was opened by the walk itself.
        if (f > 20 && menu->LessonInfoShown())
            infoShownAgain = true;
        if (menu->MyMenuLevel != level) {
            level = menu->MyMenuLevel;
            changes.emplace_back(f, level);
        }
    }
    EXPECT_FALSE(infoShownAgain);
    // Stops the test on any other number of changes, since the checks below read four entries by
    // index.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].second, 1);
    EXPECT_EQ(changes[1].second, 0);
    EXPECT_EQ(changes[2].second, 1);
    EXPECT_EQ(changes[3].second, 2);
    EXPECT_NEAR(changes[0].first / 60.0, 0.25, 0.05);
    EXPECT_NEAR((changes[1].first - changes[0].first) / 60.0, 0.25, 0.04);
    EXPECT_NEAR((changes[2].first - changes[1].first) / 60.0, 0.25, 0.05);
    // The tolerance lets the 6 frames of this wait be 5 to 7, enough for a step that starts one
    // frame sooner or later.
    EXPECT_NEAR((changes[3].first - changes[2].first) / 60.0, 0.1, 0.03);
    EXPECT_TRUE(menu->wasLastInUserLessonDeeplink());
    EXPECT_EQ(chapterOpened.count(), 1);
    EXPECT_FALSE(menu->LessonInfoShown());
}

// --- Keys and screen ----------------------------------------------------------------------------

TEST_F(MenuDialogues, TabGoesFromTheLastEntryToTheTopBarAndTheOwnLessonControls)
{
    StoreOwnLessons({0});
    Open();
    const int books = int(menu->BookButtons().size());
    // Starts on the last book, because from there the next Tab has to leave the entries for the
    // top bar.
    menu->SetFocusIndex(books - 1);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->SearchButton());
    // Focus is in one place at a time: when a control of the bar takes it, the book must lose its
    // mark, or Return would be unclear to the learner.
    EXPECT_FALSE(BookButton(books - 1)->Focused());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->SettingsButton());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Return, 0));
    EXPECT_TRUE(menu->SettingsOpen());
    RunFor(0.3);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Escape, 0));
    EXPECT_FALSE(menu->SettingsOpen());
    RunFor(0.3);
    // The place in the Tab order survives the panel: after the settings closed, Tab goes on from
    // their button and does not start again.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->InfoButton());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->TopBarLevelButton());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0)); // round to the first entry
    EXPECT_EQ(menu->FocusedExtra(), nullptr);
    EXPECT_EQ(menu->FocusIndex(), 0);
    EXPECT_TRUE(BookButton(0)->Focused());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Backtab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->TopBarLevelButton());

    // In the own lessons: create, the link field, its button, then the bar.
    menu->HandleKey(Qt::Key_Down, 0);
    GoTo(kOwnBook, kOwnChapter);
    menu->SetFocusIndex(0);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->LessonButtonUserCreate());
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->ImportLinkField());
    EXPECT_GE(menu->ImportLinkField()->FocusRequests(), 1);
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Tab, 0));
    EXPECT_EQ(menu->FocusedExtra(), menu->ImportLinkButton());
    // Two steps back lead from the import button over the link field to the create button, which
    // Space then presses like a tap.
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Backtab, 0));
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Backtab, 0));
    EXPECT_TRUE(menu->HandleKey(Qt::Key_Space, 0));
    EXPECT_TRUE(menu->CreateDialogue()->CanvasGroup()->IsActive());
}

TEST_F(MenuDialogues, StartedOncePerScreenAndLeftOnceForARound)
{
    QSignalSpy* started = nullptr;
    // The start happens in the first frame. Opening without that frame leaves time to attach the
    // spies, which would otherwise miss the signal.
    Open(false);
    started = new QSignalSpy(menu, &MenuScreenController::menuStarted);
    QSignalSpy leaving(menu, &MenuScreenController::menuLeaving);
    m->frames.Step();
    EXPECT_EQ(started->count(), 1);
    RunFor(0.2);
    // Twelve more frames must not start the menu a second time.
    EXPECT_EQ(started->count(), 1);
    GoTo(1, 101);
    ASSERT_TRUE(LessonButton(0)->PlayButton()->Click());
    EXPECT_EQ(leaving.count(), 1);
    delete started;
}

} // namespace
