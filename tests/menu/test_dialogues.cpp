// Panel fades (one fade per group), the info popup, the scroll helpers and the grid helper,
// stepped frame by frame.
#include "menu/dialogues.h"

#include "platform/engine.h"
#include "platform/windowmetrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gv {
namespace {

constexpr double kFrame = 0.01;

// The group is not a child of the host that runs its fades, so a test can destroy either one and
// watch what happens to the other.
class PanelFade : public ::testing::Test {
protected:
    Engine engine;
    SteppedDriver frames{engine, kFrame};
    GameObject* host = new GameObject();
    InteractionGroup* cg = new InteractionGroup();
    ButtonElement* button = new ButtonElement(cg); // a control on the panel
    int clicks = 0;

    void SetUp() override
    {
        QObject::connect(button, &ButtonElement::clicked, [this] { ++clicks; });
        cg->SetActive(false);
        frames.Step();
    }

    void Fade(bool toVisible, double duration = 0.25) { Utility::FadeCanvasGroup(host, cg, duration, toVisible); }

    // Steps until no fade of the group runs; the seconds that took. Checks on every frame that
    // the panel takes no input while it fades.
    double RunToEnd(int limit = 200)
    {
        // The limit of 200 frames keeps a fade that never ends from hanging the test. It would
        // return 2.0 s, far outside the times expected below.
        int n = 0;
        while (CanvasGroupFader::IsFading(cg) && n < limit) {
            EXPECT_FALSE(cg->Interactable());
            EXPECT_FALSE(button->Click()) << "a tap during the fade";
            frames.Step();
            ++n;
        }
        return n * kFrame;
    }

    // Its click is a real one and raises the click count by one. The refused click in
    // ExpectHidden() does not.
    void ExpectShown()
    {
        EXPECT_TRUE(cg->IsActive());
        EXPECT_DOUBLE_EQ(cg->Alpha(), 1.0);
        EXPECT_TRUE(cg->Interactable());
        EXPECT_TRUE(button->Click());
    }
    void ExpectHidden()
    {
        EXPECT_FALSE(cg->IsActive());
        EXPECT_DOUBLE_EQ(cg->Alpha(), 0.0);
        EXPECT_FALSE(button->Click());
    }
};

TEST_F(PanelFade, FadesInFromTransparentAndUntouchable)
{
    Fade(true);
    EXPECT_TRUE(cg->IsActive()) << "shown at once";
    EXPECT_FALSE(cg->Interactable());
    EXPECT_LT(cg->Alpha(), 0.01) << "starts nearly transparent";
    // 10 of 25 frames, so the opacity should be near 0.4; the wide bounds leave the exact curve
    // open.
    frames.Step(10);
    EXPECT_GT(cg->Alpha(), 0.1);
    EXPECT_LT(cg->Alpha(), 0.9);
    // Adds the 10 frames already stepped, since RunToEnd() counts only its own.
    EXPECT_NEAR(RunToEnd() + 10 * kFrame, 0.25, 2 * kFrame);
    ExpectShown();
    // The one click is from ExpectShown(): the taps refused during the fade must not have raised
    // the signal.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PanelFade, FadesOutAndEndsHidden)
{
    Fade(true);
    RunToEnd();
    Fade(false);
    // The group has to stay active until the fade-out ends, or the panel would vanish at once
    // instead of fading.
    EXPECT_TRUE(cg->IsActive());
    EXPECT_FALSE(cg->Interactable());
    EXPECT_NEAR(RunToEnd(), 0.25, 2 * kFrame);
    ExpectHidden();
}

// A panel asked to go the other way in the middle of a fade: it turns at the opacity it shows,
// at the same speed, and ends as the last call asked, also after the first fade would have ended.
TEST_F(PanelFade, TurningMidFadeEndsAsTheLastCallAsked)
{
    struct Case {
        const char* name;
        bool first, second;
    } cases[] = {
        {"in while fading out", false, true},
        {"out while fading in", true, false},
        {"in while fading in", true, true},
        {"out while fading out", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the opposite end of the first fade.
        Fade(!c.first, 0.0);
        // The fade of zero length puts the group at its starting end. For "in while fading out"
        // that is fully shown, so that the first fade has a way to go.
        RunToEnd();
        Fade(c.first);
        // 8 of 25 frames put the opacity near 0.32 on the way in or 0.68 on the way out, well
        // clear of both ends.
        frames.Step(8);
        const double turnAt = cg->Alpha();
        ASSERT_GT(turnAt, 0.05);
        ASSERT_LT(turnAt, 0.95);

        Fade(c.second);
        EXPECT_NEAR(cg->Alpha(), turnAt, 0.1) << "no jump";
        const double target = c.second ? 1.0 : 0.0;
        const double took = RunToEnd();
        // The time left depends on the distance left: turning at 0.32 takes about 0.08 s down to
        // 0, or 0.17 s up to 1. A fade that restarted with the full duration would take 0.25 s and
        // fail.
        EXPECT_NEAR(took, 0.25 * std::abs(target - turnAt), 2 * kFrame) << "same speed";
        frames.StepSeconds(0.5); // past the end of the first fade
        if (c.second)
            ExpectShown();
        else
            ExpectHidden();
        // The end state alone would not show a routine that still runs without effect, so the
        // host's count is checked too.
        EXPECT_EQ(host->RoutineCount(), 0u) << "the replaced fade has ended";
    }
}

TEST_F(PanelFade, EveryFrameMovesTowardsTheLastTarget)
{
    Fade(true);
    // Turns at about 0.48, where a fade-in that kept writing would show up as a rise in the loop
    // below.
    frames.Step(12);
    Fade(false);
    double last = cg->Alpha();
    while (CanvasGroupFader::IsFading(cg)) {
        frames.Step();
        EXPECT_LE(cg->Alpha(), last) << "the replaced fade-in writes nothing";
        last = cg->Alpha();
    }
    ExpectHidden();
}

TEST_F(PanelFade, ANewHostTakesTheFadeOver)
{
    auto* other = new GameObject();
    Fade(true);
    frames.Step(5);
    // The old fade belongs to another object, so the replacement has to go by the group and not by
    // the host.
    Utility::FadeCanvasGroup(other, cg, 0.25, false);
    RunToEnd();
    frames.StepSeconds(0.5);
    ExpectHidden();

    // A host that goes mid-fade leaves the group where it was; the next fade goes on from there.
    Fade(true);
    frames.Step(10);
    // About 0.4 after 10 frames. The later fade-in then has 0.6 of the way to go, about 0.15 s.
    const double left = cg->Alpha();
    host->Destroy();
    frames.Step(3);
    EXPECT_DOUBLE_EQ(cg->Alpha(), left);
    // The interrupted group is not left usable: it stays half shown and takes no input until
    // another fade completes.
    EXPECT_FALSE(cg->Interactable());
    Utility::FadeCanvasGroup(other, cg, 0.25, true);
    EXPECT_NEAR(RunToEnd(), 0.25 * (1.0 - left), 2 * kFrame);
    ExpectShown();
}

TEST_F(PanelFade, TheRoutineCanBeAwaitedAndReportsWhereTheGroupIsHeading)
{
    bool afterwards = false;
    // Starts as true so that the false expected below can only come from the routine.
    bool heading = true;
    // The pointers are passed as parameters and not captured. The lambda object is a temporary
    // that is gone after this statement, while a coroutine keeps its parameters in its own frame.
    host->StartRoutine([](InteractionGroup* g, bool* done, bool* target) -> Routine {
        co_await Utility::AnimateCanvasGroup(g, 0.25, false);
        *done = true;
        *target = CanvasGroupFader::TargetVisible(g);
    }(cg, &afterwards, &heading));
    frames.StepSeconds(0.4);
    EXPECT_TRUE(afterwards);
    EXPECT_FALSE(heading);

    afterwards = false;
    host->StartRoutine([](InteractionGroup* g, bool* done, bool* target) -> Routine {
        co_await Utility::AnimateCanvasGroup(g, 0.25, true);
        *done = true;
        *target = CanvasGroupFader::TargetVisible(g);
    }(cg, &afterwards, &heading));
    // Only 5 of 25 frames in, so the awaited fade cannot have ended by itself when it is replaced.
    frames.Step(5);
    Fade(false); // replaces the awaited fade: the waiting routine goes on at once
    frames.Step();
    EXPECT_TRUE(afterwards);
    // The await returns both when a fade completes and when it is replaced, so a caller that cares
    // has to ask TargetVisible() afterwards.
    EXPECT_FALSE(heading) << "the caller learns the group is on its way out";
}

TEST_F(PanelFade, AGroupThatGoesEndsItsFade)
{
    Fade(true);
    frames.Step(3);
    cg->Destroy();
    frames.Step(30);
    // The routine runs on the host, which is still alive, so it has to notice by itself that its
    // group has gone.
    EXPECT_EQ(host->RoutineCount(), 0u);
    Utility::FadeCanvasGroup(host, nullptr, 0.25, true);
    Utility::FadeCanvasGroup(nullptr, cg, 0.25, true);
    frames.Step();
}

// --- info popup ---------------------------------------------------------------------------------

class InfoPopup : public ::testing::Test {
protected:
    Engine engine;
    SteppedDriver frames{engine};
    InfoPanelPopup* popup = new InfoPanelPopup();
    GameObject* panels[3] = {new GameObject(popup), new GameObject(popup), new GameObject(popup)};
    ScrollViewElement* scrolls[3] = {new ScrollViewElement(panels[0]), new ScrollViewElement(panels[1]),
                                     new ScrollViewElement(panels[2])};

    void SetUp() override
    {
        // The ids 10 to 12 differ from the positions 0 to 2, so ShowPanel() cannot pass by using
        // its argument as an index. The scroll position 0.25 is neither end, so a jump to the top
        // is visible.
        for (int i = 0; i < 3; ++i) {
            popup->data.append({10 + i, panels[i], scrolls[i]});
            scrolls[i]->SetVerticalNormalizedPosition(0.25);
        }
    }
};

TEST_F(InfoPopup, ShowsOnlyTheAskedSubPanelScrolledToItsTop)
{
    popup->ShowPanel(11);
    EXPECT_FALSE(panels[0]->IsActive());
    EXPECT_TRUE(panels[1]->IsActive());
    EXPECT_FALSE(panels[2]->IsActive());
    EXPECT_DOUBLE_EQ(scrolls[1]->VerticalNormalizedPosition(), 1.0);
    // Only the shown panel is scrolled; the hidden ones keep their place.
    EXPECT_DOUBLE_EQ(scrolls[0]->VerticalNormalizedPosition(), 0.25);

    // An id without an entry hides everything, including the panel shown before. 3 is the number
    // of entries, just past the last position.
    for (int none : {-1, 3, 99}) {
        popup->ShowPanel(none);
        for (GameObject* p : panels)
            EXPECT_FALSE(p->IsActive()) << none;
    }
}

TEST_F(InfoPopup, EntriesWithoutScrollViewOrWhosePanelIsGoneAreSkipped)
{
    popup->data.append({20, new GameObject(popup), nullptr});
    panels[2]->Destroy();
    // Destroy() alone is not enough here: the flush makes sure the panel is really gone while its
    // entry stays in the list.
    engine.FlushDestroyed();
    popup->ShowPanel(20);
    EXPECT_TRUE(popup->data.last().PanelGO->IsActive());
    // Entry 12 has lost its panel, so nothing can be shown for it, but the panel shown before must
    // still be hidden.
    popup->ShowPanel(12);
    EXPECT_FALSE(popup->data.last().PanelGO->IsActive());
}

// --- scrolling ----------------------------------------------------------------------------------

TEST(ScrollRect, ScrollsAtTheEndOfTheFrameBetweenLayoutRefreshes)
{
    Engine engine;
    SteppedDriver frames(engine);
    auto* host = new GameObject();
    auto* scroll = new ScrollViewElement(host);
    auto* layout = new VerticalLayoutElement(host);
    frames.Step();

    // What the view sees, in order: refreshes and position changes.
    QStringList seen;
    QObject::connect(layout, &LayoutElement::refreshRequested, [&] { seen << "refresh"; });
    QObject::connect(scroll, &ScrollViewElement::positionChanged,
                     [&] { seen << QString::number(scroll->VerticalNormalizedPosition()); });

    scroll->SetVerticalNormalizedPosition(0.5);
    // Drops the record of the position change made just above, so that only the helper's own steps
    // are compared.
    seen.clear();
    ScrollRectHelper::ScrollToBottom(scroll, host);
    EXPECT_TRUE(seen.isEmpty()) << "nothing before the frame's end";
    frames.Step();
    // The order is the point: a refresh, then the jump to 0, which is the bottom, then another
    // refresh.
    EXPECT_EQ(seen, (QStringList{"refresh", "0", "refresh"}));

    seen.clear();
    ScrollRectHelper::ScrollToTop(scroll, host);
    scroll->Destroy(); // goes before the end of the frame: nothing happens
    frames.Step();
    EXPECT_TRUE(seen.isEmpty());
    // With no host to run it, the returned routine is not running.
    EXPECT_FALSE(ScrollRectHelper::ScrollToTop(scroll, nullptr).Running());
}

// --- grid columns -------------------------------------------------------------------------------

TEST(GridColumns, ColumnsAndGapsFillTheWidth)
{
    struct Case {
        double width;
        int columns;
        double spacing;
        double cell;
    } cases[] = {
        {1080, 3, 30, 340}, {340, 1, 30, 340}, {100, 4, 0, 25}, {1000, 5, 25, 180},
    };
    // The gaps lie only between columns, so n columns have n - 1 of them: (1080 - 2 * 30) / 3 =
    // 340 and (1000 - 4 * 25) / 5 = 180. A single column gets the whole width.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GridLayoutSetSize::CellWidth(c.width, c.columns, c.spacing), c.cell)
            << c.width << " / " << c.columns;
    // No columns or a negative width give 0, not a division by zero or a negative cell.
    EXPECT_EQ(GridLayoutSetSize::CellWidth(1080, 0, 30), 0.0);
    EXPECT_EQ(GridLayoutSetSize::CellWidth(-5, 3, 30), 0.0);
}

TEST(GridColumns, SetsTheCellWidthOnStartAndWhenTheWidthChanges)
{
    Engine engine;
    SteppedDriver frames(engine);
    auto* panel = new GameObject();
    auto* grid = new GridLayoutElement(panel);
    auto* rect = new RectElement(panel);
    grid->SetColumns(3);
    grid->SetSpacing(30);
    grid->SetCellSize({100, 120});
    rect->ReportWindowRect(QRectF(20, 300, 1080, 400));
    auto* sizer = new GridLayoutSetSize(panel, grid, rect);
    // Constructing the sizer changes nothing yet; the first frame does.
    EXPECT_EQ(grid->CellSize(), QSizeF(100, 120)) << "acts when it starts";
    frames.Step();
    EXPECT_EQ(grid->CellSize(), QSizeF(340, 120)) << "the height stays";

    rect->ReportWindowRect(QRectF(0, 300, 390, 400)); // the window got narrower
    // Applied as soon as the width is reported, without a frame: (390 - 2 * 30) / 3 = 110.
    EXPECT_DOUBLE_EQ(grid->CellSize().width(), 110);
    grid->SetCellSize({110, 90});
    rect->ReportWindowRect(QRectF(0, 0, 390, 500)); // moved, same width: left alone
    EXPECT_EQ(grid->CellSize(), QSizeF(110, 90));

    grid->SetColumns(0); // as many as fit: nothing to divide
    rect->ReportWindowRect(QRectF(0, 0, 1080, 500));
    // The cell keeps its old width instead of dropping to the 0 that CellWidth() gives for no
    // columns, while the sizer still takes note of the new width.
    EXPECT_DOUBLE_EQ(grid->CellSize().width(), 110);
    EXPECT_DOUBLE_EQ(sizer->Width(), 1080);
}

// --- safe area and the window's size ----------------------------------------------------------

class SafeArea : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the engine.
    WindowMetrics metrics; // this test's window
    Engine engine;
    SteppedDriver frames{engine};
    GameObject* screen = new GameObject();
    CanvasElement* canvas = new CanvasElement(screen);
    RectElement* root = new RectElement(canvas);
    RectElement* safe = new RectElement(root);
    int events = 0;
    // The receiver of the connection made in SetUp(). The signal comes from an object shared
    // through a static function, and the handler uses this fixture, so the connection has to end
    // with the test. As the last member it goes first.
    QObject context;

    void SetUp() override
    {
        // The size is reported at a scale of 2.0, yet LastResolution() is expected to be 390 x
        // 844, so it is not multiplied.
        metrics.Report(390, 844, 2.0);
        // The helper finds its child by this name and looks in its constructor, so the name must
        // be set before a helper is made.
        safe->setObjectName(QStringLiteral("SafeArea"));
        // Deliberately wrong anchors: only a helper that writes them can turn them into (0, 0) and
        // (1, 1).
        safe->SetAnchors({0.2, 0.2}, {0.3, 0.3});
        QObject::connect(&CanvasHelper::OnResolutionOrOrientationChanged(),
                         &CanvasHelperEvents::resolutionOrOrientationChanged, &context, [this] { ++events; });
    }
};

TEST_F(SafeArea, TheSafeAreaChildCoversTheWholeWindowAndResizesRaiseTheEvent)
{
    auto* helper = new CanvasHelper(screen, canvas, root);
    EXPECT_EQ(helper->SafeAreaTransform(), safe);
    EXPECT_TRUE(CanvasHelper::ScreenChangeVarsInitialized());
    EXPECT_EQ(CanvasHelper::LastResolution(), QSizeF(390, 844));
    frames.Step();
    EXPECT_EQ(safe->AnchorMin(), QPointF(0, 0));
    EXPECT_EQ(safe->AnchorMax(), QPointF(1, 1));

    // A second helper does not raise the event a second time.
    auto* other = new CanvasHelper(screen, canvas, new RectElement(canvas));
    // This helper's root has no child of that name, which is allowed and gives null.
    EXPECT_EQ(other->SafeAreaTransform(), nullptr);
    EXPECT_EQ(CanvasHelper::Helpers().size(), 2u);
    frames.Step();

    metrics.Report(1920, 1080, 1.0);
    // Two helpers live, but one resize counts once. The event comes during the report itself, with
    // no frame in between.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(CanvasHelper::LastResolution(), QSizeF(1920, 1080));
    EXPECT_EQ(CanvasHelper::LastSafeArea(), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(safe->AnchorMax(), QPointF(1, 1));
    metrics.Report(1920, 1080, 1.0); // no change
    EXPECT_EQ(events, 1);

    // With the first helper gone the next one checks.
    helper->Destroy();
    // The helper leaves the shared list on Destroy(), before any flush, so the other one can take
    // over for the very next resize.
    EXPECT_EQ(CanvasHelper::Helpers().size(), 1u);
    metrics.Report(340, 600, 1.0);
    EXPECT_EQ(events, 2);
    other->Destroy();
    engine.FlushDestroyed();
    EXPECT_TRUE(CanvasHelper::Helpers().empty());
    // The state is static, so the last helper to go resets it; otherwise a later helper would
    // compare with the size of a window that is gone.
    EXPECT_FALSE(CanvasHelper::ScreenChangeVarsInitialized());
    metrics.Report(800, 600, 1.0);
    EXPECT_EQ(events, 2) << "nobody checks without a helper";
}

TEST_F(SafeArea, ASafeAreaSmallerThanTheWindowShrinksTheAnchors)
{
    // The desktop's safe area is the whole window; the arithmetic for one with a notch on top
    // (y down: 44 units off the top of 844) gives an upper anchor below 1.
    auto* helper = new CanvasHelper(screen, canvas, root);
    frames.Step();
    EXPECT_EQ(safe->AnchorMax(), QPointF(1, 1));
    // The area runs from 44 down to 844, the window's bottom edge. Anchors count upwards from the
    // bottom, so the lower one stays at 0 and the upper one is 800 / 844, about 0.948.
    EXPECT_DOUBLE_EQ(CanvasHelper::AnchorsFor(QRectF(0, 44, 390, 800), QSizeF(390, 844)).second.y(), 800.0 / 844.0);
    EXPECT_EQ(CanvasHelper::AnchorsFor(QRectF(0, 44, 390, 800), QSizeF(390, 844)).first, QPointF(0, 0));
    // An empty window falls back to the full range, with no division by its zero size.
    EXPECT_EQ(CanvasHelper::AnchorsFor(QRectF(0, 0, 0, 0), QSizeF(0, 0)).second, QPointF(1, 1));
    helper->Destroy();
}

} // namespace
} // namespace gv
