// The creation dialogue (filter, enabling, trimming, the limit re-checked at confirm, storing
// through the real store) and the share dialogue (link, texts, the hand-over to the share sheet
// and to the real clipboard).
#include "content/test_datacontroller_support.h"

#include "ownlessons/ownlessondialogues.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace gv;
using namespace gv::test;

namespace {

// Exercises the dialogues for creating and sharing a lesson without a view, by setting field text,
// clicking buttons and stepping frames by hand. The creation fixture shows its dialogue over a
// real lesson store and records the callbacks, so a test can compare what was reported with what
// was stored. Typed text passes the name filter, which decides the shown text and whether
// confirming is possible; a click then stores the lesson and reports its id. The sharing tests
// open a dialogue with an encoded lesson and follow the link to a recording sheet or to the
// clipboard.
class CreateDialogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stores must be ready before the dialogue, which is given the lesson manager.
        m.InitStores();
        dialogue = new UserLessonCreateDialogue(nullptr, m.userLessons);
        dialogue->onConfirmed = [this](int32_t id) { confirmed.push_back(id); };
        dialogue->onCancelled = [this] { ++cancelled; };
        dialogue->Show();
        // A single frame, well short of the quarter second after which the field asks for focus.
        m.frames.Step();
    }
    // As the view does, once the dialogue has faded in.
    void Type(const QString& text)
    {
        m.frames.StepSeconds(0.3);
        // Replaces the whole text instead of appending. The call reports true even when the filter
        // shortens or empties the input.
        ASSERT_TRUE(dialogue->InputField()->SetTextFromUser(text));
    }
    bool Enabled() const { return dialogue->ButtonConfirm()->Interactable(); }

    Managers m{FixtureContentDb()};
    UserLessonCreateDialogue* dialogue = nullptr;
    // Ids passed to onConfirmed, in order; empty as long as nothing was created.
    std::vector<int32_t> confirmed;
    int cancelled = 0;
};

TEST_F(CreateDialogue, OpensEmptyDisabledAndFocusesAfterAQuarterSecond)
{
    EXPECT_TRUE(dialogue->InputField()->Text().isEmpty());
    EXPECT_FALSE(Enabled());
    // The faint icon, at 0.4 opacity, goes with the disabled button; the filter test takes an
    // opacity above 0.9 as enabled.
    EXPECT_EQ(dialogue->ButtonConfirmIcon()->Color(), QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.4f));
    EXPECT_EQ(dialogue->InputField()->FocusRequests(), 0);
    m.frames.StepSeconds(0.3);
    // 0.3 seconds is past the quarter second, and the focus must be requested once, not on each
    // later frame.
    EXPECT_EQ(dialogue->InputField()->FocusRequests(), 1);
    EXPECT_EQ(dialogue->MessageText()->Text(), QStringLiteral("Du kannst noch 10 eigene Übungen hinzufügen."));
}

TEST_F(CreateDialogue, FiltersWhatIsTyped)
{
    // What is typed, what the field then shows, and whether the name can be confirmed.
    struct Case {
        const char* typed;
        const char* shown;
        bool enabled;
    };
    // The filter skips forbidden characters at the start and cuts at the next one, so "!Tiere" and
    // "Tiere!neu" both give "Tiere". The result is limited to 30 characters, with an umlaut
    // counting as one: the long German name ends after "eine " with its space. Confirming needs at
    // least one letter, so 30 digits stay disabled although their length is allowed.
    const Case cases[] = {
        {"Tiere & Pflanzen", "Tiere & Pflanzen", true},
        {"Tiere!neu", "Tiere", true},
        {"!Tiere", "Tiere", true},
        {"123", "123", false},
        {"123a", "123a", true},
        {"Obst, Gemüse", "Obst, Gemüse", true},
        {"a\"b", "a", true},
        {"   ", "   ", false},
        {" 12 ", " 12 ", false},
        {"", "", false},
        {"0123456789012345678901234567890123456789", "012345678901234567890123456789", false},
        {"Ein sehr langer Name für eine Lektion", "Ein sehr langer Name für eine ", true},
    };
    // The cases share one dialogue, so each also checks that the button recovers from the state
    // before it, as from "123" to "123a".
    for (const Case& c : cases) {
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialogue->InputField()->Text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(Enabled(), c.enabled) << c.typed;
        EXPECT_EQ(dialogue->ButtonConfirmIcon()->Color().alphaF() > 0.9, c.enabled) << c.typed;
    }
    Type(QStringLiteral("123"));
    EXPECT_EQ(dialogue->MessageText()->Text(), QStringLiteral("Der Name braucht mindestens einen Buchstaben."));
}

TEST_F(CreateDialogue, ConfirmStoresTheTrimmedNameAndResets)
{
    Type(QStringLiteral("  Küche  "));
    ASSERT_TRUE(dialogue->ButtonConfirm()->Click());
    m.frames.Step(3);
    ASSERT_EQ(confirmed.size(), 1u);
    // The first lesson in an empty store gets id 0, so 0 is a valid id and not a sign of failure.
    EXPECT_EQ(confirmed[0], 0);
    const QList<UserLesson> stored = m.userLessons->GetAllUserLessons();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, QStringLiteral("Küche"));
    // A lesson created here starts without words.
    EXPECT_TRUE(stored[0].lessonWords.isEmpty());
    EXPECT_TRUE(dialogue->InputField()->Text().isEmpty());
    EXPECT_FALSE(Enabled());
}

TEST_F(CreateDialogue, TheLimitIsCheckedAgainAtConfirm)
{
    Type(QStringLiteral("Noch eine"));
    ASSERT_TRUE(Enabled());
    // The lessons arrive after the button was enabled, so its state is out of date and only a
    // check at confirm can stop the insert.
    for (int i = 0; i < m.userLessons->maxUserLessons; ++i)
        m.AddUserLesson(QStringLiteral("L%1").arg(i), {}); // arrived by links meanwhile
    dialogue->ButtonConfirm()->Click();
    m.frames.Step(3);
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(m.userLessons->GetUserLessonCount(), m.userLessons->maxUserLessons);
    EXPECT_EQ(dialogue->MessageText()->Text(), QStringLiteral("Du kannst keine weiteren eigenen Übungen hinzufügen."));
    EXPECT_FALSE(Enabled());
}

TEST_F(CreateDialogue, CancelStoresNothing)
{
    Type(QStringLiteral("Tiere"));
    dialogue->ButtonCancel()->Click();
    m.frames.Step(3);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(m.userLessons->GetUserLessonCount(), 0);
    // Cancelling also clears the field, so the abandoned name is gone.
    EXPECT_TRUE(dialogue->InputField()->Text().isEmpty());
}

TEST(LessonsLeft, Texts)
{
    EXPECT_EQ(UserLessonsLeftText(9, 10), QStringLiteral("Du kannst noch 1 eigene Übung hinzufügen."));
    EXPECT_EQ(UserLessonsLeftText(7, 10), QStringLiteral("Du kannst noch 3 eigene Übungen hinzufügen."));
    EXPECT_EQ(UserLessonsLeftText(10, 10), QStringLiteral("Du kannst keine weiteren eigenen Übungen hinzufügen."));
    // More lessons than the limit gives 10 - 12 = -2, which must read like none left and not show
    // a negative number.
    EXPECT_EQ(UserLessonsLeftText(12, 10), QStringLiteral("Du kannst keine weiteren eigenen Übungen hinzufügen."));
}

// Stores are not set up here, as the dialogue works from the name and code passed to Open.
class ShareDialogue : public ::testing::Test {
protected:
    Managers m{FixtureContentDb()};
    UserLessonShareDialogue* share = new UserLessonShareDialogue(nullptr);
};

TEST_F(ShareDialogue, ShowsTheWebLinkAndHandsTheTextsOver)
{
    RecordingShareSheet sheet;
    ShareSheet* previous = ShareSheet::Replace(&sheet);
    const QString code = Utility::EncodeUserLessonToBase64(QStringLiteral("essen"), QList<int32_t>{190, 3437});
    share->Open(QStringLiteral("essen"), code);
    m.frames.StepSeconds(0.3);
    // The code follows the page address directly, with no separator added.
    const QString link = ShareSettings{}.sharePageAddress + code;
    EXPECT_EQ(share->InputField()->Text(), link);
    share->InputField()->SetTextFromUser(QStringLiteral("anders")); // the field stays the link
    EXPECT_EQ(share->InputField()->Text(), link);
    ASSERT_TRUE(share->ShareButton()->Click());
    ASSERT_EQ(sheet.shared.size(), 1u);
    EXPECT_EQ(sheet.shared[0].subject, QStringLiteral("Genuvo Lektion: essen"));
    EXPECT_EQ(sheet.shared[0].message, QStringLiteral("Ich möchte meine Genuvo Lektion mit dir teilen: essen\n") + link);
    EXPECT_EQ(sheet.shared[0].link, link);
    // The status depends on the sheet in use: the recording one gives this short text, the desktop
    // one adds a hint on where to paste the link.
    EXPECT_EQ(share->StatusText()->Text(), QStringLiteral("Link kopiert"));
    int closed = 0;
    share->onConfirmed = [&] { ++closed; };
    share->ConfirmButton()->Click();
    m.frames.StepSeconds(0.3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(share->CanvasGroup()->IsActive());
    ShareSheet::Replace(previous);
}

TEST_F(ShareDialogue, OnTheDesktopTheLinkGoesToTheClipboard)
{
    share->Open(QStringLiteral("Obst, Gemüse"), Utility::EncodeUserLessonToBase64(QStringLiteral("Obst, Gemüse"), QList<int32_t>{1}));
    m.frames.StepSeconds(0.3);
    ASSERT_TRUE(share->ShareButton()->Click());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), share->LessonBody());
    EXPECT_EQ(share->StatusText()->Text(), QStringLiteral("Link kopiert. Füge ihn in eine Nachricht oder E-Mail ein."));
    // The link imports the name with a full stop instead of the comma.
    const Utility::DecodeResult r = Utility::DecodeUserLessonFromBase64(QGuiApplication::clipboard()->text(), 10);
    // In the encoded text a comma separates the name from the ids, so one inside the name would be
    // read as the start of the ids. The decoder is given the complete web link here, not just the
    // code.
    ASSERT_TRUE(r.lesson);
    EXPECT_EQ(r.lesson->name, QStringLiteral("Obst. Gemüse"));
}

TEST(AppRecommendation, Texts)
{
    TextSharing s;
    s.ShareAppText();
    EXPECT_EQ(s.subjectString, QStringLiteral("Genuvo"));
    // Only the fixed wording is compared; what follows "Android: " and "iOS: " is left open.
    EXPECT_TRUE(s.messageString.startsWith(QStringLiteral("Genuvo\n - Einfach deutsche Wortartikel lernen!\nHol es dir hier:\nAndroid: ")));
    EXPECT_TRUE(s.messageString.contains(QStringLiteral("\niOS: ")));
}

} // namespace
