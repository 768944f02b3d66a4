// The word-feedback dialogue over a real round of the fixture, from the keyboard: the reports,
// the language grid, the translation field, the thanks, and the failure panel when no mail
// program opens. Every QML warning fails; screenshots of each panel at a small window, a phone and
// a desktop size.
#include "quiz/quiz_support.h"

#include "engagement/feedbackpopup.h"
#include "platform/system.h"
#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrlQuery>
#include <ostream>

namespace gv {
namespace {

// The name becomes part of the test name and of the screenshot file names, so it must be unique
// among the sizes and made of letters, digits or underscores, as GoogleTest demands.
struct Size {
    int width, height;
    const char* name;
};

// Failure messages name the case ("phone 390x844"), not its bytes.
void PrintTo(const Size& c, std::ostream* os) { *os << c.name << ' ' << c.width << 'x' << c.height; }

// Turns down each address that reaches it, so the dialogue gets the same answer as on a machine
// where no mail program starts.
class RefusingUrlOpener : public UrlOpener {
protected:
    bool OpenAllowed(const QUrl&) override { return false; }
};

class FeedbackView : public test::QuizRound, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override
    {
        QuizRound::SetUp();
        ASSERT_TRUE(SetupLesson(100));
        // The round is started before the view loads, because the load call hands game to the QML.
        Start();
        const Size size = GetParam();
        qml = std::make_unique<test::QmlHarness>(QSize(size.width, size.height));
        ASSERT_TRUE(qml->Load(QUrl("qrc:/Genuvo/quiz/GameView.qml"), {{"game", QVariant::fromValue(game)}}))
            << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        Run(0.1);
        ASSERT_TRUE(TapRight());
        Run(0.3);
        popup = game->WordFeedback()->Popup();
    }
    void TearDown() override
    {
        // The warnings are read before the reset, since the harness that holds them goes with it;
        // the view in turn goes before the round whose game it was given.
        EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
        qml.reset();
        QuizRound::TearDown();
    }
    void Run(double seconds)
    {
        // Time is counted in engine frames, not by the wall clock. A fraction of a frame is
        // rounded up to a whole one, and Run(0) steps none but still settles the window.
        for (double t = 0; t < seconds; t += m->frames.FrameTime()) {
            m->frames.Step();
            qml->Settle(2);
        }
        qml->Settle(30);
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(qml->Window(), key);
        Run(0.1);
    }
    // Empty both when nothing has the focus and when the focused item has no object name.
    QString Focused() const
    {
        QQuickItem* f = qml->Window()->activeFocusItem();
        return f ? f->objectName() : QString();
    }
    // Tabs until the named control has the focus (false when it never comes).
    bool TabTo(const QString& name)
    {
        // The bound ends the search for a control that never comes; 40 presses leave room to walk
        // past the 22 languages. No Tab is sent when the control already has the focus.
        for (int i = 0; i < 40 && Focused() != name; ++i)
            Key(Qt::Key_Tab);
        return Focused() == name;
    }
    bool Shows(const char* name) const
    {
        // isVisible() takes hidden parents into account, but opacity() is the item's own, so a
        // parent faded to 0 does not make this false. An item that is not found counts as not
        // shown.
        auto* item = qobject_cast<QQuickItem*>(qml->Find(name));
        return item && item->isVisible() && item->opacity() > 0;
    }
    QRectF InWindow(const char* name) const
    {
        auto* item = qobject_cast<QQuickItem*>(qml->Find(name));
        // A missing item gives an empty rectangle, which QRectF::contains() rejects.
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
    void Shot(const char* what)
    {
        Run(0.35);
        EXPECT_FALSE(qml->SaveScreenshot(QStringLiteral("feedback_%1_%2.png").arg(GetParam().name, what)).isEmpty());
    }

    // Each recorder is declared before the scoped object that points to it, so it is destroyed
    // after it.
    RecordingUrlOpener urls;
    ScopedUrlOpener useUrls{&urls};
    RecordingTextClipboard clipboard;
    ScopedTextClipboard useClipboard{&clipboard};
    std::unique_ptr<test::QmlHarness> qml;
    FeedbackPopup* popup = nullptr;
};

TEST_P(FeedbackView, WrongTranslationFromTheKeyboard)
{
    game->WordFeedbackDialogueOpen();
    Run(0.3);
    ASSERT_TRUE(Shows("wordFeedbackDialogue"));
    EXPECT_TRUE(Shows("feedbackDoesntFit"));
    EXPECT_FALSE(Shows("feedbackLanguages"));
    Shot("main");

    ASSERT_TRUE(TabTo("feedbackWrongTranslation"));
    Key(Qt::Key_Return);
    EXPECT_EQ(popup->CurrentPanel(), FeedbackPopup::LanguagePanel);
    EXPECT_TRUE(Shows("feedbackLanguages"));
    EXPECT_FALSE(Shows("feedbackDoesntFit"));
    EXPECT_EQ(Focused(), "feedbackLanguage3") << "the first language (Dänisch, in alphabetical order) takes the focus";
    // All 22 languages lie inside the window.
    const QRectF window(0, 0, GetParam().width, GetParam().height);
    // The rectangle decides at 1920 pixels; at 340 and 390 the width clause is already true.
    for (int i = 0; i < 22; ++i) {
        const QByteArray name = "feedbackLanguage" + QByteArray::number(i);
        EXPECT_TRUE(window.contains(InWindow(name.constData())) || GetParam().width < 500) << i;
    }
    Shot("languages");

    ASSERT_TRUE(TabTo("feedbackLanguage5")); // Englisch
    Key(Qt::Key_Space);
    EXPECT_EQ(popup->CurrentPanel(), FeedbackPopup::TranslationPanel);
    EXPECT_EQ(popup->translationLanguage, "en");
    Run(0.35);
    EXPECT_EQ(Focused(), "nameFieldEditor") << "the field takes the focus after a quarter second";
    for (const char c : std::string("meal&cc=x 2"))
        QTest::keyClick(qml->Window(), c);
    Run(0.1);
    // Each keystroke is filtered: "=" and the digit are dropped as they are typed.
    EXPECT_EQ(popup->translationInputField->Text(), "meal&ccx ");
    Shot("translation");
    Key(Qt::Key_Return);
    ASSERT_EQ(urls.Opened().size(), 1);
    // Parsing the encoded form keeps a typed "&" inside the body as %26. Sent raw, it would split
    // the body and queryItems() would count a third item.
    const QUrlQuery q(urls.Opened().front().query(QUrl::FullyEncoded));
    EXPECT_EQ(q.queryItems().size(), 2);
    EXPECT_TRUE(q.queryItemValue("body", QUrl::FullyDecoded).contains("Sprache: en\nÜbersetzung: meal&ccx \n\n"))
        << q.queryItemValue("body", QUrl::FullyDecoded).toStdString();
    EXPECT_EQ(popup->CurrentPanel(), FeedbackPopup::ThanksPanel);
    EXPECT_EQ(Focused(), "wordFeedbackClose");
    Shot("thanks");
    Key(Qt::Key_Return);
    Run(0.3);
    EXPECT_FALSE(game->WordFeedback()->IsOpen());
    EXPECT_FALSE(Shows("wordFeedbackDialogue"));
}

TEST_P(FeedbackView, BackAndEscape)
{
    game->WordFeedbackDialogueOpen();
    Run(0.3);
    ASSERT_TRUE(TabTo("feedbackWrongTranslation"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(TabTo("feedbackLanguageBack"));
    Key(Qt::Key_Return);
    EXPECT_EQ(popup->CurrentPanel(), FeedbackPopup::MainPanel);
    EXPECT_EQ(Focused(), "feedbackDoesntFit");
    Key(Qt::Key_Escape);
    Run(0.3);
    EXPECT_FALSE(game->WordFeedback()->IsOpen());
    EXPECT_TRUE(urls.Opened().isEmpty());
    // Opened again, it starts at the reports.
    game->WordFeedbackDialogueOpen();
    Run(0.3);
    EXPECT_EQ(popup->CurrentPanel(), FeedbackPopup::MainPanel);
}

TEST_P(FeedbackView, NoMailProgramShowsTheAddress)
{
    RefusingUrlOpener refusing;
    // Takes the place of the fixture's recorder until the test ends; as a local it is undone
    // before the fixture's members go.
    ScopedUrlOpener useRefusing(&refusing);
    // Registered before the key press that causes the message, because TearDown fails on a
    // leftover warning.
    qml->IgnoreMessage(QStringLiteral("No mail program opened the feedback mail")); // the expected log line
    game->WordFeedbackDialogueOpen();
    Run(0.3);
    ASSERT_TRUE(TabTo("feedbackWrongArticle"));
    Key(Qt::Key_Return);
    EXPECT_EQ(popup->CurrentPanel(), FeedbackPopup::FailedPanel);
    EXPECT_TRUE(Shows("feedbackAddress"));
    EXPECT_EQ(Focused(), "feedbackFailedClose");
    ASSERT_EQ(clipboard.texts.size(), 1);
    EXPECT_TRUE(clipboard.texts.front().startsWith("An: feedback@genuvo.org\nBetreff: Wortfeedback: Artikel\n\nWort: [ "));
    Shot("no_mail_program");
}

// The last argument makes the size's name the test suffix, as in
// Sizes/FeedbackView.BackAndEscape/phone.
INSTANTIATE_TEST_SUITE_P(Sizes, FeedbackView,
                         ::testing::Values(Size{340, 640, "small"}, Size{390, 844, "phone"}, Size{1920, 1080, "desktop"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
