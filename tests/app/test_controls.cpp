// The shared controls, loaded offscreen in a gallery of every state at the smallest and a large
// window size: no QML warning, Tab reaches each control with its ring, Space and Enter reach the
// bound elements (and nothing else), the input blocker lets no key, press or wheel through, and
// the mascot follows the animator it is given. Screenshots go to <build>/screenshots.
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "qmlharness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace gv::test {
namespace {

// Loads the gallery as a local file from the source tree. The environment variable, when set, wins
// at run time over the path compiled in as GENUVO_SOURCE_DIR.
QUrl GalleryUrl()
{
    QString dir = qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(GENUVO_SOURCE_DIR);
    return QUrl::fromLocalFile(dir + QStringLiteral("/tests/app/qml/ControlsGallery.qml"));
}

// Null counts as unfocused, so a misspelt object name fails the check instead of crashing.
// activeFocus is true only while the window itself is active, which is why SetUp() requests
// activation.
bool HasFocus(QObject* item) { return item && item->property("activeFocus").toBool(); }

// The control's focus ring is drawn.
bool RingShown(QObject* control)
{
    auto* item = qobject_cast<QQuickItem*>(control);
    if (!item)
        return false;
    // Only direct visual children are searched, so the ring must sit right under the control's
    // root item. isVisible() is also false when a parent is hidden.
    for (QQuickItem* child : item->childItems())
        if (child->objectName() == QLatin1String("focusRing"))
            return child->isVisible();
    return false;
}

// The parameter is the window size. Each test gets a fresh fixture, so a toggle flipped in one
// test is back to its starting state in the next.
class Controls : public ::testing::TestWithParam<QSize> {
protected:
    Engine engine;
    // Tests depend on the 0.1 step: ten steps run a state of length 1.0 to its end, five a state
    // of length 0.5.
    SteppedDriver frames{engine, 0.1};
    GameObject* screen = new GameObject(&engine);
    ButtonElement* primary = new ButtonElement(screen);
    ButtonElement* off = new ButtonElement(screen);
    ButtonElement* der = new ButtonElement(screen);
    ButtonElement* die = new ButtonElement(screen);
    ButtonElement* das = new ButtonElement(screen);
    ToggleElement* toggleOn = new ToggleElement(screen);
    ToggleElement* toggleOff = new ToggleElement(screen);
    ToggleElement* toggleLocked = new ToggleElement(screen);
    ButtonElement* link = new ButtonElement(screen);
    // Declared last so that it is destroyed first: the window and its bindings go before the
    // engine the elements were built on.
    std::unique_ptr<QmlHarness> qml;

    // The element states are set before the gallery loads, so the first frame already shows them.
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can use qml
    // without checking it.
    void SetUp() override
    {
        primary->SetLabel(QStringLiteral("Weiter"));
        off->SetLabel(QStringLiteral("Nächstes Wort"));
        off->SetInteractable(false);
        die->SetInteractable(false);
        toggleOn->SetIsOnWithoutNotify(true);
        toggleLocked->SetInteractable(false);
        qml = std::make_unique<QmlHarness>(GetParam());
        // The keys must match the property names the gallery's root declares; each hands one C++
        // element to the control bound to it.
        ASSERT_TRUE(qml->Load(GalleryUrl(), {{QStringLiteral("primaryElement"), QVariant::fromValue(primary)},
                                             {QStringLiteral("offElement"), QVariant::fromValue(off)},
                                             {QStringLiteral("derElement"), QVariant::fromValue(der)},
                                             {QStringLiteral("dieElement"), QVariant::fromValue(die)},
                                             {QStringLiteral("dasElement"), QVariant::fromValue(das)},
                                             {QStringLiteral("toggleOn"), QVariant::fromValue(toggleOn)},
                                             {QStringLiteral("toggleOff"), QVariant::fromValue(toggleOff)},
                                             {QStringLiteral("toggleLocked"), QVariant::fromValue(toggleLocked)},
                                             {QStringLiteral("linkElement"), QVariant::fromValue(link)}}))
            << qml->WarningsText().toStdString();
        // Without an active window no item gets activeFocus, and every focus check would fail.
        qml->Window()->requestActivate();
        ASSERT_TRUE(qml->WaitForShown(QStringLiteral("dialogueCard"))); // the dialogue's pop-in
    }
    // The size is part of the name so that the two runs of a test don't overwrite each other's
    // pictures: "focus" at 340 by 640 gives controls_focus_340x640.png.
    QString Shot(const QString& name) const
    {
        return QStringLiteral("controls_%1_%2x%3.png").arg(name).arg(GetParam().width()).arg(GetParam().height());
    }
    void ExpectNoWarnings() { EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString(); }
    // Waits for a frame after the click so that the caller sees focus, rings and counters as they
    // are after the key. A failed assertion here leaves only this helper, not the test.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(qml->Window(), key, mods);
        ASSERT_TRUE(qml->WaitForFrame());
    }
    // Tab to the next control; it must be `name`, with its ring.
    void TabTo(const char* name, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Presses Tab exactly once, so successive calls spell out the gallery's Tab order; a
        // control added between two others needs its own call here. With Qt::ShiftModifier the
        // step goes backwards.
        Key(Qt::Key_Tab, mods);
        QObject* item = qml->Find(QLatin1String(name));
        ASSERT_TRUE(HasFocus(item)) << name;
        EXPECT_TRUE(RingShown(item)) << name;
    }
    // Reads a counter kept by the gallery's root item. An unknown name gives an invalid variant
    // and so 0, which means the name has to match exactly.
    int Count(const char* name) const { return qml->Root()->property(name).toInt(); }
    // Gives scene coordinates, which are what QTest's mouse functions expect for a window. An item
    // of 100 by 40 at (20, 300) gives (70, 320). The point goes stale as soon as the page scrolls,
    // so call ShowSection() first.
    QPoint Centre(const char* name) const
    {
        auto* item = qobject_cast<QQuickItem*>(qml->Find(QLatin1String(name)));
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }
    void ShowSection(const char* name)
    {
        auto* item = qobject_cast<QQuickItem*>(qml->Find(QLatin1String(name)));
        QObject* page = qml->Find(QStringLiteral("page"));
        if (!item || !page)
            return;
        // Mapped to the content item, the position doesn't depend on how far the page is scrolled
        // now. The item ends up 60 below the top edge: y 500 gives contentY 440, while y 40 is
        // held at 0.
        const QPointF inPage = item->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        page->setProperty("contentY", std::max(0.0, inPage.y() - 60));
        ASSERT_TRUE(qml->WaitForFrame());
    }
};

// One long walk through the Tab order; each block starts where the last one left the focus, so
// blocks can't be reordered or dropped alone. "activations" is a running total: two from primary,
// one from secondary, one from mutedLink. The clicks on off, der, das and link don't add to it.
TEST_P(Controls, TabAndKeysReachTheBoundElements)
{
    ExpectNoWarnings();
    qml->SaveScreenshot(Shot(QStringLiteral("gallery")));
    QSignalSpy primaryClicks(primary, &ButtonElement::clicked);
    QSignalSpy offClicks(off, &ButtonElement::clicked);
    QSignalSpy derClicks(der, &ButtonElement::clicked);
    QSignalSpy dieClicks(die, &ButtonElement::clicked);
    QSignalSpy dasClicks(das, &ButtonElement::clicked);
    QSignalSpy linkClicks(link, &ButtonElement::clicked);

    TabTo("primary");
    qml->SaveScreenshot(Shot(QStringLiteral("focus")));
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    EXPECT_EQ(primaryClicks.count(), 2);
    EXPECT_EQ(Count("activations"), 2);

    // A button that is not usable keeps its place in the Tab order and does nothing.
    TabTo("primaryOff");
    Key(Qt::Key_Space);
    Key(Qt::Key_Enter);
    EXPECT_EQ(offClicks.count(), 0);
    // Enabled while it still holds the focus, so the next key must work without another Tab. A
    // count of exactly 1 also shows that the two earlier keys were dropped, not kept for later.
    off->SetInteractable(true);
    Key(Qt::Key_Return);
    EXPECT_EQ(offClicks.count(), 1);

    TabTo("secondary");
    Key(Qt::Key_Space);
    EXPECT_EQ(Count("activations"), 3);

    TabTo("der");
    Key(Qt::Key_Enter);
    EXPECT_EQ(derClicks.count(), 1);
    TabTo("die");
    Key(Qt::Key_Space);
    EXPECT_EQ(dieClicks.count(), 0) << "a greyed-out answer takes no key";
    // Back to der and forward again: the greyed-out die lets the focus through in both directions.
    TabTo("der", Qt::ShiftModifier);
    TabTo("die");
    TabTo("das");
    Key(Qt::Key_Space);
    EXPECT_EQ(dasClicks.count(), 1);

    // Space flips a toggle through its element; Enter is left to the view.
    TabTo("toggleOn");
    // This toggle starts on and the next one off, so Space is tested both ways.
    Key(Qt::Key_Space);
    EXPECT_FALSE(toggleOn->IsOn());
    TabTo("toggleOff");
    Key(Qt::Key_Space);
    EXPECT_TRUE(toggleOff->IsOn());
    // Compared as a difference, because keys pressed earlier in the walk may already have been
    // counted.
    const int keysBehind = Count("keysBehind");
    Key(Qt::Key_Return);
    EXPECT_TRUE(toggleOff->IsOn());
    EXPECT_EQ(Count("keysBehind"), keysBehind + 1) << "Enter on a toggle goes on to the view";
    TabTo("toggleLocked");
    Key(Qt::Key_Space);
    EXPECT_FALSE(toggleLocked->IsOn());

    TabTo("link");
    Key(Qt::Key_Return);
    EXPECT_EQ(linkClicks.count(), 1);
    TabTo("mutedLink");
    Key(Qt::Key_Space);
    EXPECT_EQ(Count("activations"), 4);

    // Escape in a dialogue asks its owner to close it.
    TabTo("dialogueYes");
    // Scrolled into view for the screenshot; the Escape below goes to the focused button wherever
    // the page stands.
    ShowSection("dialogue");
    qml->SaveScreenshot(Shot(QStringLiteral("dialogue")));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Count("closeRequests"), 1);

    // A mouse click reaches the element too, and focuses without a ring.
    ShowSection("der");
    // The second click on der, after the Enter above. The click on die below uses the same scroll
    // position, so the two must fit in view together.
    QTest::mouseClick(qml->Window(), Qt::LeftButton, {}, Centre("der"));
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(derClicks.count(), 2);
    EXPECT_TRUE(HasFocus(qml->Find(QStringLiteral("der"))));
    EXPECT_FALSE(RingShown(qml->Find(QStringLiteral("der"))));
    QTest::mouseClick(qml->Window(), Qt::LeftButton, {}, Centre("die"));
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(dieClicks.count(), 0);
    ShowSection("toggleOn");
    // Space switched this toggle off earlier, so the click has to bring it back on.
    QTest::mouseClick(qml->Window(), Qt::LeftButton, {}, Centre("toggleOn"));
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(toggleOn->IsOn()) << "a tap anywhere on the row flips it";
    ShowSection("toggleOn");
    qml->SaveScreenshot(Shot(QStringLiteral("toggles")));
    ExpectNoWarnings();
}

// First shows that wheel, press and focus work without the blocker, then repeats them with it on.
// Without that first half, the "nothing happened" checks could pass simply because the input never
// hit anything.
TEST_P(Controls, BlockerEatsKeysPressesAndTheWheel)
{
    QQuickWindow* window = qml->Window();
    QObject* page = qml->Find(QStringLiteral("page"));
    ASSERT_NE(page, nullptr);
    // Both points are taken once, with the page at the top. They stay right only because contentY
    // is put back to 0 after the first wheel turn.
    const QPoint onPrimary = Centre("primary");
    // Four pixels in from the bottom right corner, (336, 636) in the small window; it has to lie
    // on bare page, not on a control.
    const QPoint onPaper(window->width() - 4, window->height() - 4);
    auto wheelDown = [&] {
        // An angle delta of 120 is one notch of a common mouse wheel, so -240 is two notches down.
        // The event is delivered by position, not by focus.
        QWheelEvent wheel(QPointF(onPaper), window->mapToGlobal(QPointF(onPaper)), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        ASSERT_TRUE(qml->WaitForFrame());
    };

    // Unblocked, the wheel scrolls the page and a press on the paper reaches it.
    wheelDown();
    // Polled rather than read once, since the scroll may begin some frames after the event.
    EXPECT_TRUE(qml->WaitFor([page] { return page->property("contentY").toDouble() > 0.0; }, 2000));
    page->setProperty("contentY", 0.0);
    QTest::mouseClick(window, Qt::LeftButton, {}, onPaper);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(Count("pressesBehind"), 1);

    Key(Qt::Key_Tab);
    ASSERT_TRUE(HasFocus(qml->Find(QStringLiteral("primary"))));
    QSignalSpy primaryClicks(primary, &ButtonElement::clicked);

    qml->Root()->setProperty("blockerActive", true);
    ASSERT_TRUE(qml->WaitForFrame());
    qml->SaveScreenshot(Shot(QStringLiteral("blocked")));
    EXPECT_TRUE(HasFocus(qml->Find(QStringLiteral("blocker"))));

    const int keysBefore = Count("keysBehind");
    // A mix of keys with different jobs: activation, focus movement, plain characters, paging and
    // Escape. Only Escape is reported, through the "escapes" counter, and Tab must not move the
    // focus off the blocker.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_1, Qt::Key_A, Qt::Key_PageDown, Qt::Key_Escape})
        Key(key);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(primaryClicks.count(), 0);
    EXPECT_EQ(Count("keysBehind"), keysBefore);
    EXPECT_EQ(Count("escapes"), 1);
    EXPECT_TRUE(HasFocus(qml->Find(QStringLiteral("blocker"))));

    QTest::mouseClick(window, Qt::LeftButton, {}, onPrimary);
    QTest::mouseClick(window, Qt::LeftButton, {}, onPaper);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(primaryClicks.count(), 0);
    // Still 1 from the unblocked press at the start; the two clicks just made show up as
    // backdropClicks instead.
    EXPECT_EQ(Count("pressesBehind"), 1);
    EXPECT_EQ(Count("backdropClicks"), 2);

    wheelDown();
    qml->Settle(30); // a scroll that got through would have begun by now
    EXPECT_EQ(page->property("contentY").toDouble(), 0.0);

    // Off again: the focus goes back to where it was, and input reaches the controls.
    qml->Root()->setProperty("blockerActive", false);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(HasFocus(qml->Find(QStringLiteral("primary"))));
    Key(Qt::Key_Space);
    EXPECT_EQ(primaryClicks.count(), 1);
    QTest::mouseClick(window, Qt::LeftButton, {}, onPrimary);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(primaryClicks.count(), 2);
    ExpectNoWarnings();
}

TEST_P(Controls, TovikFollowsHisAnimator)
{
    auto state = [](const char* name, double length, const char* next = "") {
        AnimationState s;
        s.name = QLatin1String(name);
        s.length = length;
        s.next = QLatin1String(next);
        return s;
    };
    // Trigger and target state share one name. No source state is set, and the test fires both
    // triggers out of Show.
    auto transition = [](const char* trigger) {
        AnimationTransition t;
        t.trigger = t.to = QLatin1String(trigger);
        return t;
    };
    AnimationTimeline timeline;
    timeline.initial = QStringLiteral("Idle");
    // Show has no next state, so it rests on its last pose; Hide and HideQuick lead back to Idle.
    // The order matters, as the curve test below picks Show by its index.
    timeline.states = {state("Idle", 0.0), state("Show", 1.0), state("Hide", 0.5, "Idle"), state("HideQuick", 0.2, "Idle")};
    timeline.transitions = {transition("Hide"), transition("HideQuick")};
    auto* animator = new Animator(screen, timeline);
    qml->Root()->setProperty("tovikAnimator", QVariant::fromValue(animator));
    QObject* tovik = qml->Find(QStringLiteral("tovik"));
    ASSERT_NE(tovik, nullptr);
    // Waits for a frame before reading, so that the QML side has taken in the animator's latest
    // step.
    auto pose = [&](const char* name) {
        EXPECT_TRUE(qml->WaitForFrame());
        return tovik->property("pose").toMap().value(QLatin1String(name)).toDouble();
    };

    // At rest.
    frames.Step();
    EXPECT_EQ(tovik->property("phase").toString(), QStringLiteral("Idle"));
    EXPECT_DOUBLE_EQ(pose("opacity"), 1.0);
    EXPECT_DOUBLE_EQ(pose("wing"), 0.0);

    // Show: from nothing, up with a bounce past full size, then the wave.
    animator->Play(QStringLiteral("Show"));
    // Read before any step, so this is the pose at time 0 of Show.
    EXPECT_NEAR(pose("scale"), 0.0, 1e-9);
    EXPECT_NEAR(pose("opacity"), 0.0, 1e-9);
    double largest = 0;
    double wingHighest = 0;
    // Ten steps of 0.1 cover the whole of Show, length 1.0, so the checks after the loop see its
    // final pose. The picture at i == 4 is taken after five steps, halfway through.
    for (int i = 0; i < 10; ++i) {
        frames.Step();
        largest = std::max(largest, pose("scale"));
        // A raised wing has a negative angle, so the highest point is the minimum.
        wingHighest = std::min(wingHighest, pose("wing"));
        if (i == 4) {
            ShowSection("tovik");
            qml->SaveScreenshot(Shot(QStringLiteral("tovik_show")));
        }
    }
    EXPECT_GT(largest, 1.02) << "the pop-in overshoots a little";
    EXPECT_LT(wingHighest, -80.0) << "the wing is raised to wave";
    EXPECT_DOUBLE_EQ(pose("scale"), 1.0);
    EXPECT_NEAR(pose("wing"), 0.0, 1e-6);

    // Hide: slides away and is gone at its end.
    animator->SetTrigger(QStringLiteral("Hide"));
    // Three steps reach 0.3 of Hide's 0.5: already moving and fading, but not yet on to Idle. The
    // two steps further down use up the rest, and only a screenshot records that moment.
    frames.Step(3);
    EXPECT_EQ(tovik->property("phase").toString(), QStringLiteral("Hide"));
    EXPECT_GT(pose("offsetY"), 0.0);
    EXPECT_LT(pose("opacity"), 1.0);
    frames.Step(2);
    ShowSection("tovik");
    qml->SaveScreenshot(Shot(QStringLiteral("tovik_hidden")));

    // HideQuick from the middle of Show: a fast fade.
    animator->Play(QStringLiteral("Show"), 0.5);
    animator->SetTrigger(QStringLiteral("HideQuick"));
    // One step of 0.1 stays inside HideQuick's 0.2, so the phase can still be read before Idle
    // follows.
    frames.Step();
    EXPECT_EQ(tovik->property("phase").toString(), QStringLiteral("HideQuick"));
    EXPECT_LT(pose("opacity"), 0.8);

    // A curve of the timeline with a pose value's name takes over that value.
    AnimationTimeline shaped = timeline;
    AnimationCurve wing;
    wing.name = QStringLiteral("wing");
    // Both keys hold the same value, so the curve gives -30 at every time within Show, and the
    // exact comparison doesn't depend on the step reached.
    wing.keys = {{0.0, -30.0}, {1.0, -30.0}};
    // Index 1 is Show in the list above. Only the copy is changed.
    shaped.states[1].curves = {wing};
    animator->SetTimeline(shaped);
    animator->Play(QStringLiteral("Show"));
    frames.Step(5);
    EXPECT_DOUBLE_EQ(pose("wing"), -30.0);
    EXPECT_GT(pose("scale"), 0.9) << "the other values keep their built-in course";
    ExpectNoWarnings();
}

// Some expected names come from the elements, such as "Weiter" set in SetUp(); the others come
// from the gallery itself, so a changed text there has to be changed here too.
TEST_P(Controls, ScreenReadersHearNameAndRole)
{
    struct Case {
        const char* objectName;
        QAccessible::Role role;
        QString name;
    };
    const Case cases[] = {
        {"primary", QAccessible::Button, QStringLiteral("Weiter")},
        {"secondary", QAccessible::Button, QStringLiteral("Genuvo beenden")},
        {"der", QAccessible::Button, QStringLiteral("der")},
        {"toggleOff", QAccessible::CheckBox, QStringLiteral("Ich akzeptiere die Nutzungsbedingungen und habe sie gelesen.")},
        {"link", QAccessible::Link, QStringLiteral("https://de.wiktionary.org/wiki/Donaudampfschifffahrtsgesellschaft")},
        {"dialogue", QAccessible::Dialog, QStringLiteral("Runde abbrechen?")},
        {"tovik", QAccessible::Graphic, QStringLiteral("Tovik: 5 in Folge!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        // A name that isn't found yields a null interface, and the assertion then ends the whole
        // test, naming the object through the trace.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(qml->Find(QLatin1String(c.objectName)));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
    }
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(qml->Find(QStringLiteral("toggleOn")));
    ASSERT_NE(toggle, nullptr);
    // Checked because SetUp() starts toggleOn in the on state.
    EXPECT_TRUE(toggle->state().checked);
    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(qml->Find(QStringLiteral("der")));
    EXPECT_EQ(answer->text(QAccessible::Description), QStringLiteral("Taste 1"));
}

// Every test above runs once per size, in the narrow window and the large one.
INSTANTIATE_TEST_SUITE_P(Sizes, Controls, ::testing::Values(QSize(340, 640), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence the plain "340x640".
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace gv::test
