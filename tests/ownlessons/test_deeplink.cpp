// Link import over the fixture content and a real user database: the start link waits for the end
// of loading (also when another screen replaced the menu's load), hostile links and a full store
// leave my_stats.sqlite byte-identical with the fail or too-many dialogue, two links at once never
// exceed the limit, a round pauses until the last result dialogue is confirmed, the menu's list is
// rebuilt when it shows the own lessons, and a refused insert is not announced as a success.
#include "quiz/quiz_support.h"

#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"
#include "platform/launchlink.h"

#include <QSignalSpy>

using namespace gv;
using namespace gv::test;

namespace {

using Kind = DeeplinkImportResult::Kind;

// Drives one link import manager against the managers of the quiz fixture and checks the outcome
// in the lesson store, the bytes of the database file and the queue of result dialogues. SetUp
// puts an empty menu on screen and picks nine real word ids. A test then sets the loading flags,
// calls MakeManager, feeds in links and steps frames, because imports only show their result after
// frames have run. The flags and any start link have to be set before MakeManager, since the start
// link is taken there. Confirm closes the dialogue in front, so a test with two results calls it
// twice.
class Deeplink : public QuizRound {
protected:
    void SetUp() override
    {
        QuizRound::SetUp();
        // The builder is empty: the tests need only the current screen's name, not a working menu.
        m->screens.Register(QStringLiteral("MenuScreen"), [](Screen&) {});
        m->screens.LoadScreen(QStringLiteral("MenuScreen"));
        // Sorting by id gives the same nine words on each run over the same content.
        for (const QStringList& row : Rows(m->contentPath, QStringLiteral("SELECT id FROM dictionary ORDER BY id LIMIT 9")))
            ids << row[0].toInt();
        // A fatal failure in SetUp keeps the test body from running, so the tests can index ids
        // without checking its size.
        ASSERT_EQ(ids.size(), 9);
        ASSERT_GT(m->db->wordCountInDatabase, 9);
    }

    ProcessDeepLinkManager* MakeManager()
    {
        DeeplinkCollaborators c;
        c.db = m->db;
        c.users = m->userLessons;
        c.data = m->dc;
        c.screens = &m->screens;
        links = new ProcessDeepLinkManager(nullptr, c);
        // Tests may load another screen after this point, and the manager has to outlive that
        // change.
        links->DontDestroyOnLoad();
        // By the time this method returns, a waiting start link has been taken from LaunchLink.
        m->frames.Step();
        return links;
    }

    // Goes through the same encoder as sharing, so a valid link here also tests that encoding and
    // import fit together.
    QString LinkOf(const QString& name, const QList<int32_t>& words) const
    {
        return Utility::AppLink(Utility::EncodeUserLessonToBase64(name, words));
    }

    // Confirms the shown dialogue and lets its fade run out.
    void Confirm()
    {
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(links->CurrentDialogue());
        m->frames.StepSeconds(0.3); // its fade in
        ASSERT_TRUE(links->CurrentDialogue()->ConfirmButton()->Click());
        m->frames.StepSeconds(0.4);
    }

    QList<int32_t> ids;
    // Null until MakeManager has run, so Confirm must not be called before it.
    ProcessDeepLinkManager* links = nullptr;
};

TEST_F(Deeplink, TheStartLinkIsImportedAfterLoading)
{
    // With the menu as current screen and this flag off, the manager has to hold the link back.
    m->db->everythingLoaded = false;
    m->db->userLessonsLoaded = false;
    LaunchLink::Get().SetStartLink(LinkOf(QStringLiteral("essen"), ids));
    MakeManager();
    EXPECT_TRUE(LaunchLink::Get().StartLink().isEmpty()); // taken once
    // Twenty frames without a lesson or a dialogue show that the link is neither imported early
    // nor reported as failed.
    m->frames.Step(20);
    EXPECT_EQ(m->userLessons->GetUserLessonCount(), 0);
    EXPECT_EQ(links->OpenDialogues(), 0);

    // Connected before the flag changes, so the one expected signal cannot be missed.
    QSignalSpy imported(links, &ProcessDeepLinkManager::lessonImported);
    m->db->everythingLoaded = true;
    m->frames.Step(5);
    ASSERT_EQ(imported.count(), 1);
    const QList<UserLesson> stored = m->userLessons->GetAllUserLessons();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, QStringLiteral("essen"));
    // The list comparison also checks the order of the words.
    EXPECT_EQ(stored[0].lessonWords, ids);
    // The curriculum holds it too.
    const int b = m->BookIndex(9999);
    // A negative index means not found and must be ruled out before it is used as a subscript
    // below.
    ASSERT_GE(b, 0);
    const int ch = m->ChapterIndex(b, 99991);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(m->dc->allBooks[b].chapters[ch].lessons.size(), 1);

    ASSERT_EQ(links->OpenDialogues(), 1);
    DeeplinkImportResult* d = links->CurrentDialogue();
    EXPECT_EQ(d->GetKind(), Kind::Success);
    EXPECT_EQ(d->LessonNameText()->Text(), QStringLiteral("\"essen\""));
    EXPECT_EQ(d->Title(), QStringLiteral("Lektion hinzugefügt"));
    Confirm();
    EXPECT_EQ(links->OpenDialogues(), 0);
    EXPECT_EQ(links->deeplinkURL, LinkOf(QStringLiteral("essen"), ids));
}

TEST_F(Deeplink, AReplacedMenuLoadDoesNotHoldTheImportForEver)
{
    m->db->everythingLoaded = false; // the menu's load was cancelled by a round's
    // The loaded flag stays false for the whole test. What ends the wait is that the current
    // screen is no longer the menu, unlike in the start link test, where the menu stays and the
    // link is held.
    m->screens.LoadScreen(QStringLiteral("Game"));
    MakeManager();
    links->onDeepLinkActivated(LinkOf(QStringLiteral("Tiere"), ids));
    m->frames.Step(5);
    EXPECT_EQ(m->userLessons->GetUserLessonCount(), 1);
    ASSERT_EQ(links->OpenDialogues(), 1);
    EXPECT_EQ(links->CurrentDialogue()->GetKind(), Kind::Success);
}

TEST_F(Deeplink, AFailedStartUpEndsTheWaitWithTheFailDialogue)
{
    m->db->everythingLoaded = false;
    m->screens.Register(QStringLiteral("Persistant"), [](Screen&) {});
    m->screens.LoadScreen(QStringLiteral("Persistant")); // the loading screen stays
    auto* failure = new GameObject(m->db); // the start-up's failure dialogue
    m->db->dbWriteFailDialogue = failure;
    // The dialogue is set but inactive, so the wait must depend on its being shown and not merely
    // on the pointer being filled.
    failure->SetActive(false);
    MakeManager();
    // Taken after the manager exists, so a difference later can only come from handling the link.
    const QByteArray before = ReadBytes(m->statsPath);
    links->onDeepLinkActivated(LinkOf(QStringLiteral("Tiere"), ids));
    m->frames.Step(5);
    EXPECT_EQ(links->OpenDialogues(), 0); // still loading: it waits
    failure->SetActive(true);
    m->frames.Step(2);
    ASSERT_EQ(links->OpenDialogues(), 1);
    EXPECT_EQ(links->CurrentDialogue()->GetKind(), Kind::Fail);
    EXPECT_EQ(ReadBytes(m->statsPath), before);
    EXPECT_EQ(m->userLessons->GetUserLessonCount(), 0);
}

TEST_F(Deeplink, HostileLinksLeaveTheStoreByteIdentical)
{
    m->db->everythingLoaded = true;
    // One stored lesson lets the count at the end reveal a lost row as well as an added one.
    m->AddUserLesson(QStringLiteral("schon da"), {ids[0]});
    MakeManager();
    const QByteArray before = ReadBytes(m->statsPath);
    // Valid ids end at the count minus one, so the count itself is the smallest id that must be
    // refused.
    const int32_t count = m->db->wordCountInDatabase;
    // The finished text is 5 + 10000 * 2 = 20005 bytes before encoding.
    QByteArray manyIds = "viele";
    for (int i = 0; i < 10000; ++i)
        manyIds += ",1";
    // Bypasses the lesson encoder, so malformed text reaches the decoder as it stands.
    auto raw = [](const QByteArray& text) { return Utility::AppLink(QString::fromLatin1(text.toBase64())); };
    const QString essen = LinkOf(QStringLiteral("essen"), ids);
    // The raw texts cover, in order: bytes that are not valid UTF-8, a letter in an id, an empty
    // id, 2^32 (which would wrap to 0 in 32 bits), a negative id, the first id past the end, an
    // overlong name, too many ids and an id far out of range.
    const QString hostile[] = {
        QStringLiteral("genuvo://ubung"),
        QStringLiteral("genuvo://ubung?"),
        essen.chopped(1),                                    // padding cut
        essen + QStringLiteral("?x"),
        raw("\xff\xfe,1"),
        raw("essen,190f"),
        raw("essen,1,,2"),
        raw("essen,4294967296"),
        raw("essen,-14634"),
        raw("essen," + QByteArray::number(count)),
        raw(QByteArray(10000, 'n') + ",1"),
        raw(manyIds),
        raw("essen,999999999"),
    };
    // Each pass confirms its dialogue, so the next link starts from an empty queue. Messages show
    // just 80 characters because the longest link runs to over 26000.
    for (const QString& link : hostile) {
        links->onDeepLinkActivated(link);
        m->frames.Step(3);
        ASSERT_EQ(links->OpenDialogues(), 1) << link.left(80).toStdString();
        EXPECT_EQ(links->CurrentDialogue()->GetKind(), Kind::Fail) << link.left(80).toStdString();
        Confirm();
        EXPECT_EQ(ReadBytes(m->statsPath), before) << link.left(80).toStdString();
    }
    EXPECT_EQ(m->userLessons->GetUserLessonCount(), 1);
}

TEST_F(Deeplink, NamesThatLookLikeSqlOrMarkupArriveAsPlainText)
{
    m->db->everythingLoaded = true;
    MakeManager();
    // The comma ends the name. Brackets, semicolons, the underscore and the angle brackets are
    // dropped, while the apostrophe, spaces and hyphens stay, which gives the name expected below.
    const QByteArray text = "x'); DROP TABLE user_lesson;--<b>," + QByteArray::number(ids[0]);
    links->onDeepLinkActivated(Utility::AppLink(QString::fromLatin1(text.toBase64())));
    m->frames.Step(5);
    const QList<UserLesson> stored = m->userLessons->GetAllUserLessons();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, QStringLiteral("x' DROP TABLE userlesson--b"));
    ASSERT_TRUE(links->CurrentDialogue());
    EXPECT_EQ(links->CurrentDialogue()->LessonNameText()->Text(), QStringLiteral("\"x' DROP TABLE userlesson--b\""));
}

TEST_F(Deeplink, AFullStoreGivesTheTooManyDialogueAndTwoLinksNeverExceedTheLimit)
{
    m->db->everythingLoaded = true;
    const int limit = m->userLessons->maxUserLessons;
    // Leaves exactly one free place: with a limit of 10, nine lessons are stored, the first link
    // takes the tenth place and the second is refused.
    for (int i = 0; i < limit - 1; ++i)
        m->AddUserLesson(QStringLiteral("L%1").arg(i), {ids[0]});
    MakeManager();
    // No frame runs between the two calls, so both links are pending together and the second must
    // still notice the first one's insert.
    links->onDeepLinkActivated(LinkOf(QStringLiteral("eins"), ids));
    links->onDeepLinkActivated(LinkOf(QStringLiteral("zwei"), ids));
    m->frames.Step(10);
    EXPECT_EQ(m->userLessons->GetUserLessonCount(), limit);
    ASSERT_EQ(links->OpenDialogues(), 2);
    // Dialogues queue in the order the links arrived.
    EXPECT_EQ(links->Dialogues()[0]->GetKind(), Kind::Success);
    EXPECT_EQ(links->Dialogues()[1]->GetKind(), Kind::TooManyLessons);
    EXPECT_TRUE(links->Dialogues()[1]->Message().contains(QString::number(limit)));
    const QByteArray full = ReadBytes(m->statsPath);
    // Both results have to go first, otherwise CurrentDialogue below would still be an old one.
    Confirm();
    Confirm();
    links->onDeepLinkActivated(LinkOf(QStringLiteral("drei"), ids));
    m->frames.Step(5);
    ASSERT_TRUE(links->CurrentDialogue());
    EXPECT_EQ(links->CurrentDialogue()->GetKind(), Kind::TooManyLessons);
    EXPECT_EQ(ReadBytes(m->statsPath), full);
}

TEST_F(Deeplink, ARoundStaysPausedUntilTheLastDialogueIsConfirmed)
{
    m->db->everythingLoaded = true;
    SetupWords({ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6]});
    m->screens.LoadScreen(QStringLiteral("Game"));
    Start();
    ASSERT_TRUE(game);
    MakeManager();
    EXPECT_FALSE(game->IsPausedFromDeeplink());
    links->onDeepLinkActivated(LinkOf(QStringLiteral("eins"), ids));
    // A link that fails opens a dialogue too, and that one must hold the pause just like a
    // success.
    links->onDeepLinkActivated(QStringLiteral("genuvo://ubung?kaputt"));
    m->frames.Step(10);
    ASSERT_EQ(links->OpenDialogues(), 2);
    EXPECT_TRUE(game->IsPausedFromDeeplink());
    EXPECT_FALSE(game->ClockRunning());
    Confirm();
    // One dialogue is still open, so closing the first must not resume the round.
    EXPECT_TRUE(game->IsPausedFromDeeplink());
    Confirm();
    EXPECT_FALSE(game->IsPausedFromDeeplink());
}

TEST_F(Deeplink, TheMenuListIsRebuiltWhenItShowsTheOwnLessons)
{
    m->db->everythingLoaded = true;
    MakeManager();
    int reloads = 0;
    bool showsOwn = false;
    // The first hook answers whether the own lessons are on show, the second rebuilds the list.
    // Both capture locals by reference, so changing showsOwn takes effect without setting the
    // hooks again.
    links->SetMenuHooks([&] { return showsOwn; }, [&] { ++reloads; });
    links->onDeepLinkActivated(LinkOf(QStringLiteral("eins"), ids));
    m->frames.Step(5);
    EXPECT_EQ(reloads, 0);
    showsOwn = true;
    links->onDeepLinkActivated(LinkOf(QStringLiteral("zwei"), ids));
    m->frames.Step(5);
    EXPECT_EQ(reloads, 1);
}

TEST_F(Deeplink, ARefusedInsertIsNotAnnouncedAsASuccess)
{
    m->db->everythingLoaded = true;
    MakeManager();
    // The link is valid, so the failure can only come from the database refusing the insert.
    Exec(m->statsPath, QStringLiteral("DROP TABLE user_lesson"));
    links->onDeepLinkActivated(LinkOf(QStringLiteral("eins"), ids));
    m->frames.Step(5);
    ASSERT_TRUE(links->CurrentDialogue());
    EXPECT_EQ(links->CurrentDialogue()->GetKind(), Kind::Fail);
}

} // namespace
