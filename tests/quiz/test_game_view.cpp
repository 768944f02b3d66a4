// The quiz screen's view over a real round of the fixture lesson "Alltag 1", played from the
// keyboard only: digits answer, Enter moves on, K opens the cases, Escape and F1 open the pause
// menu and the help. Each step is checked against the controller and the view, every QML warning
// fails the test, and screenshots are saved at a phone, a small-window and a desktop size.
#include "quiz_support.h"

#include "qmlharness.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <ostream>

namespace gv {
namespace {

struct Size {
    int width, height;
    const char* name;
};
// Failure messages name the size instead of printing its bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

class GameViewKeys : public test::QuizRound, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override
    {
        QuizRound::SetUp();
        m->prefs->SetWordStats(true);
        m->prefs->SetTovik(WithTovik());
        m->prefs->prefs->SetLanguage(static_cast<int>(languages::english), true);
        m->prefs->prefs->SetLanguage(static_cast<int>(languages::french), true);
        ASSERT_TRUE(SetupLesson(LessonId())); // "Alltag 1": 10 words, Zeitung third
        Start();
        const Size size = GetParam();
        qml = std::make_unique<test::QmlHarness>(QSize(size.width, size.height));
        ASSERT_TRUE(qml->Load(QUrl("qrc:/Genuvo/quiz/GameView.qml"), {{"game", QVariant::fromValue(game)}}))
            << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        Run(0.1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
        qml.reset();
        QuizRound::TearDown();
    }

    // Frames of the round and the view's own animations.
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += m->frames.FrameTime()) {
            m->frames.Step();
            qml->Settle(2);
        }
        qml->Settle(30);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(qml->Window(), key, modifiers);
        Run(0.1);
    }
    static Qt::Key DigitFor(int button) { return static_cast<Qt::Key>(Qt::Key_1 + button); }
    void AnswerRight() { Key(DigitFor(RightButton())); }
    void AnswerWrong() { Key(DigitFor(WrongButton())); }

    QQuickItem* Item(const char* name) const { return qobject_cast<QQuickItem*>(qml->Find(name)); }
    bool Shows(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item && item->isVisible() && item->opacity() > 0;
    }
    // The item's rectangle in the window.
    QRectF InWindow(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
    // The item lies wholly inside the window (not clipped by its edges).
    void ExpectInside(const char* name) const
    {
        const QRectF r = InWindow(name);
        const QRectF window(0, 0, GetParam().width, GetParam().height);
        EXPECT_FALSE(r.isEmpty()) << name;
        EXPECT_TRUE(window.contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                        << r.height() << " outside " << GetParam().name;
    }
    QString Shot(const char* what)
    {
        Run(0.35); // fades and pop-ins end
        return qml->SaveScreenshot(QStringLiteral("quiz_game_%1_%2.png").arg(GetParam().name, what));
    }

    virtual bool WithTovik() const { return false; }
    virtual int32_t LessonId() const { return 100; }

    std::unique_ptr<test::QmlHarness> qml;
};

// "Essen und Trinken" holds Milch, a noun without a plural.
class GameViewFood : public GameViewKeys {
protected:
    int32_t LessonId() const override { return 101; }
};

class GameViewTovik : public GameViewKeys {
protected:
    bool WithTovik() const override { return true; }
};

TEST_P(GameViewKeys, AWholeRoundFromTheKeyboard)
{
    // Asking: only the noun, the buttons and the bar; the next-word button cannot be used.
    EXPECT_EQ(game->Showings(), 1);
    EXPECT_TRUE(Shows("nounHero"));
    EXPECT_FALSE(Shows("wordCard"));
    EXPECT_FALSE(game->ShowNextWordButton()->Interactable());
    for (const char* control : {"answer0", "answer1", "answer2", "nextButton", "menuButton", "helpButton", "nounHero"})
        ExpectInside(control);
    Shot("asking");

    // Word 1 right at the first tap: the card opens, the next-word button pulses.
    Key(Qt::Key_Return); // nothing to move on to yet
    EXPECT_EQ(game->Showings(), 1);
    AnswerRight();
    EXPECT_TRUE(game->isPausedBetweenWords);
    EXPECT_TRUE(Shows("wordCard"));
    EXPECT_TRUE(Shows("nextHighlight"));
    EXPECT_TRUE(Shows("wordStats"));
    EXPECT_TRUE(Shows("translation5")) << "english";
    EXPECT_TRUE(Shows("translation7")) << "french";
    EXPECT_FALSE(Shows("translation10")) << "italian was not chosen";
    EXPECT_FALSE(Shows("ruleHint"));
    ExpectInside("nextButton");
    Shot("answered");

    // Word 2 with the keypad and Space.
    Key(Qt::Key_Space);
    EXPECT_EQ(game->Showings(), 2);
    EXPECT_FALSE(Shows("wordCard"));
    Key(DigitFor(RightButton()), Qt::KeypadModifier);
    EXPECT_TRUE(game->isPausedBetweenWords) << "keypad digit";
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(game->Showings(), 3);

    // Word 3, "Zeitung": one wrong tap, then the right one; the card teaches the -ung rule.
    ASSERT_EQ(game->currentWord.lemma, "Zeitung");
    AnswerWrong();
    EXPECT_EQ(game->playerWrong, 1);
    EXPECT_FALSE(game->isPausedBetweenWords);
    EXPECT_TRUE(Shows("screenFlash")) << "the flash runs for a third of a second";
    qml->SaveScreenshot(QStringLiteral("quiz_game_%1_flash.png").arg(GetParam().name));
    AnswerWrong(); // the same wrong button again: it is off now
    EXPECT_EQ(game->playerWrong, 1);
    AnswerRight();
    EXPECT_TRUE(Shows("ruleHint"));
    EXPECT_TRUE(game->Card()->RuleHintText()->Text().contains("-ung"));
    Shot("wrong");

    // K shows the cases, a second K hides them again.
    Key(Qt::Key_K);
    EXPECT_TRUE(game->Card()->Cases()->KasusPanelsVisible());
    EXPECT_TRUE(Shows("casePanels"));
    Shot("cases");
    // The card is taller than the window at the small sizes: it scrolls, the buttons stay put.
    ExpectInside("nextButton");
    Key(Qt::Key_PageDown);
    Shot("cases_scrolled");
    Key(Qt::Key_K);
    EXPECT_FALSE(game->Card()->Cases()->KasusPanelsVisible());
    EXPECT_FALSE(Shows("casePanels"));

    // Escape: the pause menu; the digits do nothing under it; F1 the help over it; Escape closes
    // the help, then the menu.
    Key(Qt::Key_Return);
    EXPECT_EQ(game->Showings(), 4);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(game->isPaused);
    EXPECT_TRUE(Shows("pauseMenu"));
    Key(DigitFor(RightButton()));
    EXPECT_FALSE(game->isPausedBetweenWords) << "an answer went through the pause menu";
    Shot("pause");
    Key(Qt::Key_F1);
    EXPECT_TRUE(game->HelpDisplay()->IsActive());
    EXPECT_TRUE(Shows("helpPanel"));
    ExpectInside("helpCloseButton");
    Shot("help");
    QQuickItem* helpBody = Item("helpBody");
    ASSERT_NE(helpBody, nullptr);
    const bool helpScrolls = helpBody->property("contentHeight").toDouble() > helpBody->height();
    Key(Qt::Key_PageDown);
    EXPECT_EQ(helpBody->property("contentY").toDouble() > 0, helpScrolls) << "Page Down scrolls a long help";
    Shot("help_scrolled");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(game->HelpDisplay()->IsActive());
    EXPECT_TRUE(game->isPaused) << "closing the help goes back to the menu";
    Key(Qt::Key_Escape);
    EXPECT_FALSE(game->isPaused);
    EXPECT_FALSE(Shows("pauseMenu"));

    // The rest of the round; Zeitung comes back last and is answered right at once. Each card's
    // plural row: the plural article before the plural (a noun without one: its own test below).
    for (int guard = 0; guard < 20 && game->isRoundActive; ++guard) {
        if (!game->isPausedBetweenWords) {
            AnswerRight();
            QObject* plural = qml->Find("plural");
            ASSERT_NE(plural, nullptr);
            const QString value = plural->property("value").toString();
            if (!game->currentWord.nominativPlural.isEmpty()) {
                EXPECT_TRUE(value.contains(QStringLiteral(">die<")) && value.endsWith(game->currentWord.nominativPlural))
                    << game->currentWord.lemma.toStdString() << ": " << value.toStdString();
            }
        }
        if (game->isRoundActive)
            Key(Qt::Key_Return);
    }
    EXPECT_EQ(game->currentWord.lemma, "Zeitung");
    EXPECT_EQ(game->Showings(), 11);
    EXPECT_EQ(game->ShowNextWordText()->Text(), "beenden");
    Shot("last");

    // "beenden" (twice, as an impatient learner does): the round ends once, with silver.
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_TRUE(game->isRoundEnded);
    EXPECT_TRUE(Shows("roundEndPanel"));
    EXPECT_EQ(game->RoundEnd()->Grade(), 1);
    EXPECT_EQ(LessonRows(100), (std::vector<QStringList>{{"0", "1", "0"}}));
    EXPECT_EQ(WordRow(6), (QStringList{"2", "1", "1"})) << "Zeitung: wrong, right, and right again at the end";
    for (const char* control : {"playAgainButton", "roundEndMenuButton", "wrongText", "timeText", "crown"})
        ExpectInside(control);
    Shot("round_end");
}

// The quiz's dialogues take Enter at once, on their first button (the focus is on it when they
// open): the pause menu plays on, the abort question plays on, the help closes.
TEST_P(GameViewKeys, EnterTakesTheFirstButtonOfEachDialogue)
{
    Key(Qt::Key_Escape);
    ASSERT_TRUE(game->isPaused);
    Run(0.3);
    Key(Qt::Key_Return);
    EXPECT_FALSE(game->isPaused) << "Enter in the pause menu plays on";

    Key(Qt::Key_Escape);
    Run(0.3);
    Key(Qt::Key_Tab); // to "Runde beenden"
    Key(Qt::Key_Return);
    ASSERT_TRUE(game->AbortDisplay()->IsActive()) << "Tab and Enter ask before ending the round";
    Run(0.3);
    Key(Qt::Key_Return);
    EXPECT_FALSE(game->AbortDisplay()->IsActive()) << "Enter in the question plays on";
    EXPECT_TRUE(game->isRoundActive);

    Key(Qt::Key_F1);
    ASSERT_TRUE(game->HelpDisplay()->IsActive());
    Run(0.3);
    Key(Qt::Key_Return);
    EXPECT_FALSE(game->HelpDisplay()->IsActive()) << "Enter closes the help";
}

// A noun without a plural: its card's plural row shows the dash alone, not the plural article
// before it ("die -" read as if the plural were "die").
TEST_P(GameViewFood, ANounWithoutAPluralShowsADashAlone)
{
    for (int guard = 0; guard < 20 && game->isRoundActive && game->currentWord.lemma != QStringLiteral("Milch"); ++guard) {
        if (!game->isPausedBetweenWords)
            AnswerRight();
        Key(Qt::Key_Return);
    }
    ASSERT_EQ(game->currentWord.lemma, QStringLiteral("Milch"));
    ASSERT_TRUE(game->currentWord.nominativPlural.isEmpty());
    AnswerRight();
    QObject* plural = qml->Find("plural");
    ASSERT_NE(plural, nullptr);
    EXPECT_EQ(plural->property("value").toString(), QStringLiteral("-"));
    Shot("no_plural");
    // So do its plural case forms; the singular ones keep their article.
    Key(Qt::Key_K);
    ASSERT_TRUE(game->Card()->Cases()->KasusPanelsVisible());
    QStringList singulars, plurals;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->isVisible() && item->objectName() == QLatin1String("casePlural"))
            plurals << item->property("text").toString();
        if (item->isVisible() && item->objectName() == QLatin1String("caseSingular"))
            singulars << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(qml->Window()->contentItem());
    EXPECT_EQ(plurals, (QStringList{"-", "-", "-"}));
    ASSERT_EQ(singulars.size(), 3);
    for (const QString& form : singulars)
        EXPECT_TRUE(form.contains(QStringLiteral("</font></b> Milch"))) << form.toStdString();
    Shot("no_plural_cases");
}

// Long compounds get smaller until they fit; they are never cut off at the window's edge.
TEST_P(GameViewKeys, LongCompoundsFitTheWidth)
{
    for (const char* noun : {"Straßenbahnhaltestelle", "Donaudampfschifffahrtsgesellschaftskapitän",
                             "Erste-Hilfe-Kasten", "Sankt Nimmerleinstag"}) {
        game->WordText()->SetText(QString::fromUtf8(noun));
        Run(0.05);
        QQuickItem* text = Item("noun");
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->property("contentWidth").toDouble(), text->width() + 0.5) << noun;
        ExpectInside("noun");
        EXPECT_GE(text->property("font").value<QFont>().pixelSize(), 22) << noun;
    }
    game->WordText()->SetText(QStringLiteral("Straßenbahnhaltestelle"));
    Shot("long_noun");
}

// The mouse does what the keys do; Tab reaches every control with a visible ring; the abort
// dialogue, the word-feedback dialogue and Tovik's streak lie over the round and take it back.
TEST_P(GameViewKeys, MouseTabDialoguesAndTovik)
{
    const auto click = [&](const char* name) {
        const QPointF at = InWindow(name).center();
        QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        Run(0.1);
    };
    // Tab: pause, help, the three answers, the next-word button.
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Tab);
        QQuickItem* f = qml->Window()->activeFocusItem();
        visited << (f ? f->objectName() : QString());
    }
    EXPECT_EQ(visited.join(' '), "menuButton helpButton answer0 answer1 answer2 nextButton");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Shot("focus");
    // Enter on the focused answer button answers with it.
    const QString focused = qml->Window()->activeFocusItem()->objectName();
    ASSERT_EQ(focused, "answer2");
    Key(Qt::Key_Return);
    EXPECT_EQ(game->wordAnswersPicked, 1);

    // The mouse.
    if (!game->isPausedBetweenWords)
        click(qPrintable(QStringLiteral("answer%1").arg(RightButton())));
    ASSERT_TRUE(game->isPausedBetweenWords);
    click("nextButton");
    EXPECT_EQ(game->Showings(), 2);

    // The case button has the focus when the card goes with the next word: the keys still reach
    // the round.
    click(qPrintable(QStringLiteral("answer%1").arg(RightButton())));
    for (int i = 0; i < 8 && qml->Window()->activeFocusItem() != Item("kasusButton"); ++i)
        Key(Qt::Key_Tab);
    ASSERT_EQ(qml->Window()->activeFocusItem(), Item("kasusButton"));
    click("nextButton");
    EXPECT_EQ(game->Showings(), 3);
    Key(DigitFor(RightButton()));
    EXPECT_TRUE(game->isPausedBetweenWords) << "the digit went nowhere";
    Key(Qt::Key_Return);
    EXPECT_EQ(game->Showings(), 4);

    // The word-feedback dialogue from the card's link; Escape closes it.
    click(qPrintable(QStringLiteral("answer%1").arg(RightButton())));
    Run(0.3);
    // On a small window the link lies below the visible part of the card: the learner scrolls.
    for (int i = 0; i < 6 && !InWindow("cardScroll").contains(InWindow("wordFeedbackLink")); ++i)
        Key(Qt::Key_PageDown);
    ASSERT_TRUE(InWindow("cardScroll").contains(InWindow("wordFeedbackLink")));
    Shot("card_bottom");
    click("wordFeedbackLink");
    Run(0.3);
    EXPECT_TRUE(game->WordFeedback()->IsOpen());
    EXPECT_TRUE(Shows("wordFeedbackDialogue"));
    Key(Qt::Key_Return); // nothing behind the dialogue takes the key
    EXPECT_EQ(game->Showings(), 4);
    Shot("word_feedback");
    Key(Qt::Key_Escape);
    Run(0.3);
    EXPECT_FALSE(game->WordFeedback()->IsOpen());
    EXPECT_FALSE(Shows("wordFeedbackDialogue"));
    Key(Qt::Key_Return);
    EXPECT_EQ(game->Showings(), 5) << "the keys came back to the round";

    // The abort dialogue from the pause menu, by mouse; Escape goes back to the menu.
    click("menuButton");
    EXPECT_TRUE(game->isPaused);
    click("abortButton");
    EXPECT_TRUE(game->AbortDisplay()->IsActive());
    EXPECT_TRUE(Shows("abortDialogue"));
    Shot("abort");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(game->AbortDisplay()->IsActive());
    EXPECT_TRUE(Shows("pauseMenu"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(game->isPaused);
}

// Five right first answers in a row bring Tovik with the streak; a key sends him off before it
// does anything else, and the round goes on.
TEST_P(GameViewTovik, TheStreakBringsTovikAndAKeySendsHimOff)
{
    for (int i = 0; i < 5; ++i) {
        AnswerRight();
        if (i < 4)
            Key(Qt::Key_Return);
    }
    Run(0.7);
    EXPECT_TRUE(Shows("tovik"));
    EXPECT_EQ(game->Tovik()->StreakText()->Text(), "5 in Folge!");
    ExpectInside("tovik");
    Shot("tovik");
    Key(Qt::Key_Return);
    Run(0.3);
    EXPECT_FALSE(Shows("tovik"));
    EXPECT_EQ(game->Showings(), 5) << "the key only sent Tovik off";
    Key(Qt::Key_Return);
    EXPECT_EQ(game->Showings(), 6);
}

// "Natur 2" begins with die See, das Teil, der Leiter: words with a second word of their spelling.
class GameViewTwoWords : public GameViewKeys {
protected:
    int32_t LessonId() const override { return 106; }
};

// The meaning of a homograph stands under the noun before the answer; after it the card names the
// other word. A noun of one gender shows neither.
TEST_P(GameViewTwoWords, HomographShowsItsMeaningUnderTheNounAndTheOtherWordOnTheCard)
{
    ASSERT_EQ(game->currentWord.index, 48); // die See
    EXPECT_TRUE(Shows("senseHint"));
    EXPECT_EQ(qml->Find("senseHint")->property("text").toString(), "Meer");
    EXPECT_FALSE(Shows("genderNote"));
    ExpectInside("senseHint");
    Shot("homograph_asked");
    AnswerRight();
    EXPECT_TRUE(Shows("senseHint"));
    EXPECT_TRUE(Shows("genderNote"));
    EXPECT_EQ(qml->Find("genderNote")->property("text").toString(), "nicht verwechseln: der See – Binnengewässer");
    Shot("homograph_answered");
    for (int32_t id : {50, 52}) { // das Teil, der Leiter
        Key(Qt::Key_Return);
        ASSERT_EQ(game->currentWord.index, id);
        EXPECT_TRUE(Shows("senseHint"));
        AnswerRight();
    }
    Key(Qt::Key_Return);
    ASSERT_EQ(game->currentWord.index, 61); // das Leben
    EXPECT_FALSE(Shows("senseHint"));
    AnswerRight();
    EXPECT_FALSE(Shows("genderNote"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameViewTwoWords,
                         ::testing::Values(Size{340, 560, "small"}, Size{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sizes, GameViewFood,
                         ::testing::Values(Size{340, 560, "small"}, Size{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sizes, GameViewTovik,
                         ::testing::Values(Size{390, 844, "phone"}, Size{340, 560, "small"},
                                           Size{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sizes, GameViewKeys,
                         ::testing::Values(Size{390, 844, "phone"}, Size{340, 560, "small"},
                                           Size{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
