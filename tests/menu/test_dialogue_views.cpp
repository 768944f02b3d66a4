// The dimmer and a dialogue host loaded offscreen over a screen that counts the input reaching
// it: while the dimmer or the dialogue shows, no press, wheel turn or key gets through; Tab stays
// in the dialogue; Escape closes it through the screen's operation and the keys come back.
#include "menu/dialogues.h"
#include "menu/fullscreenfaderhelper.h"

#include "platform/engine.h"
#include "qmlharness.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <ostream>

namespace gv {
namespace {

// One window size the whole suite runs at. The name serves three uses: failure messages, the
// suffix of the test name and the screenshot file name. It must therefore be unique and hold only
// characters that googletest accepts in a test name.
struct Size {
    int width, height;
    const char* name;
};

// Failure messages name the case ("phone 390x844"), not its bytes.
void PrintTo(const Size& c, std::ostream* os) { *os << c.name << ' ' << c.width << 'x' << c.height; }

// Plays the part of a screen controller. The engine objects are stepped by hand while the QML view
// watches them, so a test has to advance both: frames for the fades, Settle() for the view.
class DialogueViews : public ::testing::TestWithParam<Size> {
protected:
    Engine engine;
    // Takes a reference to the engine, so it must stay declared after it.
    SteppedDriver frames{engine, 1.0 / 60.0};
    GameObject* screen = new GameObject();
    FullscreenFaderHelper* fader = new FullscreenFaderHelper(screen);
    InteractionGroup* group = new InteractionGroup(screen);
    ButtonElement* okButton = new ButtonElement(group);
    ButtonElement* closeButton = new ButtonElement(group);
    InteractionGroup* tutorialGroup = new InteractionGroup(screen);
    ButtonElement* tutorialButton = new ButtonElement(tutorialGroup);
    std::unique_ptr<test::QmlHarness> qml;
    int oks = 0;

    // The order matters: both groups are hidden and the buttons wired before the first frame, and
    // the view loads last, over objects that have already been through a frame. If the load fails,
    // the assertion ends the set-up and the test body is skipped, but TearDown() still runs and
    // finds the harness in place.
    void SetUp() override
    {
        group->SetActive(false);
        tutorialGroup->SetActive(false);
        QObject::connect(okButton, &ButtonElement::clicked, [this] { ++oks; });
        QObject::connect(closeButton, &ButtonElement::clicked, [this] { Close(); });
        // Clears the dimmer completely, even when the other dialogue is still open beneath. From
        // then on that dialogue has to hold back the input by itself, which the stacking test
        // checks.
        QObject::connect(tutorialButton, &ButtonElement::clicked, [this] {
            fader->DisableFader(0.25);
            Utility::FadeCanvasGroup(screen, tutorialGroup, 0.25, false);
        });
        frames.Step();
        const Size size = GetParam();
        qml = std::make_unique<test::QmlHarness>(QSize(size.width, size.height));
        ASSERT_TRUE(qml->Load(QUrl("qrc:/GenuvoTest/DialogueScreen.qml"),
                              {{"fader", QVariant::fromValue(fader)}, {"group", QVariant::fromValue(group)},
                               {"okButton", QVariant::fromValue(okButton)},
                               {"closeButton", QVariant::fromValue(closeButton)},
                               {"tutorialGroup", QVariant::fromValue(tutorialGroup)},
                               {"tutorialButton", QVariant::fromValue(tutorialButton)}}))
            << qml->WarningsText().toStdString();
        // The focus and key checks below need the window to hold the keyboard focus.
        qml->Window()->requestActivate();
        qml->Settle();
    }
    // A single QML warning fails the test, even when every expectation in its body held.
    void TearDown() override { EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString(); }

    // What a screen controller does to open and close its dialogue.
    void Open()
    {
        // Sort order 1, opacity 0.3, duration 0.25. The duration is the time for a full 0 to 1
        // change, so the dimmer is done after about 0.3 * 0.25 = 0.075 s, while the panel needs
        // the whole 0.25 s.
        fader->EnableFader(1, 0.3, 0.25);
        Utility::FadeCanvasGroup(screen, group, 0.25, true);
    }
    // Both fades start together but the dimmer ends first, after about 0.075 s against 0.25 s. In
    // between only the fading panel can stop input.
    void Close()
    {
        fader->DisableFader(0.25);
        Utility::FadeCanvasGroup(screen, group, 0.25, false);
    }
    // Rounds up to whole frames: 0.12 s at 1/60 s gives 8 steps, about 0.133 s. The view settles
    // after each step so that it follows the fade rather than seeing only its end.
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += frames.FrameTime()) {
            frames.Step();
            qml->Settle(1);
        }
        qml->Settle();
    }

    // A property the root does not have reads as 0, so a misspelt name looks the same as no input
    // at all.
    int Count(const char* what) { return qml->Root()->property(what).toInt(); }
    QQuickItem* Item(const char* name) { return qobject_cast<QQuickItem*>(qml->Find(name)); }
    QPointF Corner() const { return QPointF(8, 8); } // on the screen, outside the card
    void Wheel(QPointF at)
    {
        // An angle delta of -120 is one notch of an ordinary wheel, turned down. sendEvent()
        // delivers at once, so the counters can be read without waiting for a queued event.
        QWheelEvent wheel(at, qml->Window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(qml->Window(), &wheel);
    }
    // Sends a press, a wheel turn and a key; how many of each reached the screen.
    std::tuple<int, int, int> Poke()
    {
        // The counters only grow, so the result is the difference from here. That lets a test poke
        // again and again. Two keys are sent, hence (1, 1, 2) when everything gets through and (0,
        // 0, 0) when nothing does.
        const int p = Count("behindPresses"), w = Count("behindWheels"), k = Count("behindKeys");
        QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier, Corner().toPoint());
        Wheel(Corner());
        QTest::keyClick(qml->Window(), Qt::Key_A);
        QTest::keyClick(qml->Window(), Qt::Key_Space);
        qml->Settle();
        return {Count("behindPresses") - p, Count("behindWheels") - w, Count("behindKeys") - k};
    }
    bool FocusInDialogue(const char* hostName = "dialogueHost")
    {
        QQuickItem* host = Item(hostName);
        // Climbs from the focused item through its visual parents, so focus on any nested control
        // counts. With no focused item, or no such host, the answer is false.
        for (QQuickItem* i = qml->Window()->activeFocusItem(); i; i = i->parentItem())
            if (i == host)
                return true;
        return false;
    }
    QString Shot(const char* what)
    {
        const Size size = GetParam();
        // For example "menu_dialogue_small_open.png": the size name keeps the runs from
        // overwriting each other's pictures.
        return qml->SaveScreenshot(QStringLiteral("menu_dialogue_%1_%2.png").arg(size.name, what));
    }
};

TEST_P(DialogueViews, NothingGetsPastTheDimmerAndTheDialogue)
{
    using Counts = std::tuple<int, int, int>;
    // The baseline: it proves that the counters work, without which the zeros further down would
    // mean nothing.
    ASSERT_EQ(Poke(), Counts(1, 1, 2)) << "the screen takes input while nothing is open";
    ASSERT_FALSE(Item("dimmer")->isVisible());

    Open();
    // No frame is stepped between Open() and the poke, so the input has to be held back from the
    // very start of the fade.
    qml->Settle();
    EXPECT_TRUE(Item("dimmer")->isVisible()) << "the dimmer shows at once";
    EXPECT_EQ(Poke(), Counts(0, 0, 0)) << "during the fade-in";
    Run(0.3);
    // The dimmer's z is the sort order given to EnableFader(), and the dialogue must lie above it
    // to stay usable.
    EXPECT_DOUBLE_EQ(Item("dimmer")->z(), 1.0);
    EXPECT_GT(Item("dialogueHost")->z(), Item("dimmer")->z());
    EXPECT_DOUBLE_EQ(Item("dialoguePanel")->opacity(), 1.0);
    EXPECT_TRUE(FocusInDialogue());
    Shot("open");

    // Poke() also sends Space, which would press a focused button; the count is kept to show that
    // none was.
    const int oksBefore = oks;
    const int backdrop = Count("backdropClicks");
    EXPECT_EQ(Poke(), Counts(0, 0, 0)) << "open";
    EXPECT_EQ(Count("backdropClicks"), backdrop + 1) << "the click beside the card is the dialogue's";
    EXPECT_EQ(oks, oksBefore) << "Space with no button focused";

    // Tab and Shift+Tab go round the two buttons only, never to the screen's own controls
    // before and after the dialogue in the Tab chain.
    QStringList visited;
    const auto focusedName = [&] {
        QQuickItem* f = qml->Window()->activeFocusItem();
        return f ? f->objectName() : QString();
    };
    // Five steps over two buttons pass the end of the chain twice, so the wrap-around is covered
    // as well.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(qml->Window(), Qt::Key_Tab);
        qml->Settle(5);
        EXPECT_TRUE(FocusInDialogue()) << "Tab " << i;
        visited << focusedName();
    }
    EXPECT_EQ(visited.join(' '), "okButton closeButton okButton closeButton okButton");
    visited.clear();
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(qml->Window(), Qt::Key_Backtab, Qt::ShiftModifier);
        qml->Settle(5);
        EXPECT_TRUE(FocusInDialogue()) << "Shift+Tab " << i;
        visited << focusedName();
    }
    // The forward round ended on okButton, so the first step back lands on closeButton.
    EXPECT_EQ(visited.join(' '), "closeButton okButton closeButton okButton closeButton");
    qml->Settle();
    Shot("focus");
    QQuickItem* focused = qml->Window()->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(qml->Window(), Qt::Key_Space);
    const bool onOk = focused->objectName() == QLatin1String("okButton");
    EXPECT_EQ(oks, oksBefore + (onOk ? 1 : 0));
    if (onOk) {
        // Go to the close button to leave the dialogue with it below.
        QTest::keyClick(qml->Window(), Qt::Key_Tab);
    }

    // Escape goes to the screen's close operation; while the panel fades out (after the dimmer
    // has gone) nothing gets through either.
    QTest::keyClick(qml->Window(), Qt::Key_Escape);
    qml->Settle();
    EXPECT_FALSE(group->Interactable());
    // Long enough for the dimmer's 0.075 s, too short for the panel's 0.25 s: exactly the gap in
    // which the panel stands alone.
    Run(0.12);
    EXPECT_FALSE(Item("dimmer")->isVisible());
    EXPECT_TRUE(Item("dialogueHost")->isVisible());
    EXPECT_EQ(Poke(), Counts(0, 0, 0)) << "during the fade-out";
    Run(0.3);
    EXPECT_FALSE(Item("dialogueHost")->isVisible());
    EXPECT_FALSE(group->IsActive());
    EXPECT_EQ(qml->Window()->activeFocusItem(), Item("screenBehind")) << "the keys come back";
    EXPECT_EQ(Poke(), Counts(1, 1, 2));
    Shot("closed");
}

// Both groups stay hidden here, so only the dimmer can hold the input back. Once cleared it must
// also stop doing so.
TEST_P(DialogueViews, TheDimmerAloneEatsInput)
{
    fader->EnableFader(3, 0.3, 0.25);
    Run(0.2);
    Shot("dimmer");
    EXPECT_EQ(Poke(), std::make_tuple(0, 0, 0));
    fader->DisableFader(0.25);
    Run(0.2);
    EXPECT_FALSE(Item("dimmer")->isVisible());
    EXPECT_EQ(Poke(), std::make_tuple(1, 1, 2));
}

TEST_P(DialogueViews, EscapeClosesTheTopmostDialogueFirst)
{
    Open();
    Run(0.3);
    // Puts the focus on a control of the lower dialogue, so that there is a place for it to return
    // to later.
    QTest::keyClick(qml->Window(), Qt::Key_Tab);
    qml->Settle();
    ASSERT_TRUE(FocusInDialogue());

    // A tutorial step over the dialogue: the dimmer moves up between the two.
    fader->EnableFader(3, 0.3, 0.25);
    Utility::FadeCanvasGroup(screen, tutorialGroup, 0.25, true);
    Run(0.3);
    EXPECT_DOUBLE_EQ(Item("dimmer")->z(), 3.0);
    EXPECT_GT(Item("tutorialHost")->z(), Item("dimmer")->z());
    EXPECT_LT(Item("dialogueHost")->z(), Item("dimmer")->z());
    EXPECT_TRUE(FocusInDialogue("tutorialHost"));
    Shot("stacked");
    EXPECT_EQ(Poke(), std::make_tuple(0, 0, 0));
    // The upper dialogue has a single button, so Tab must stay there and not drop to the dialogue
    // below.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(qml->Window(), Qt::Key_Tab);
        qml->Settle(5);
        EXPECT_TRUE(FocusInDialogue("tutorialHost")) << "Tab " << i;
    }

    QTest::keyClick(qml->Window(), Qt::Key_Escape);
    Run(0.4);
    EXPECT_FALSE(tutorialGroup->IsActive());
    EXPECT_TRUE(group->IsActive()) << "the dialogue below stays open";
    EXPECT_TRUE(FocusInDialogue()) << "the keys go back to the dialogue below";
    // The tutorial's close has cleared the dimmer, so these zeros come from the remaining dialogue
    // alone.
    EXPECT_EQ(Poke(), std::make_tuple(0, 0, 0));

    QTest::keyClick(qml->Window(), Qt::Key_Escape);
    Run(0.4);
    EXPECT_FALSE(group->IsActive());
    EXPECT_EQ(Poke(), std::make_tuple(1, 1, 2));
}

// The suite runs once in a narrow and once in a wide window, and the name function turns the size
// name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Sizes, DialogueViews,
                         ::testing::Values(Size{340, 600, "small"}, Size{1920, 1080, "large"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
