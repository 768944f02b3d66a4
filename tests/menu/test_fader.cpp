// The full-screen dimmer: its timing, restarts, the prompt kinds and bad arguments, stepped frame
// by frame.
#include "menu/fullscreenfaderhelper.h"

#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gv {
namespace {

constexpr double kFrame = 0.005; // fine frames make the figures readable to 5 ms

class Fader : public ::testing::Test {
protected:
    Engine engine;
    SteppedDriver frames{engine, kFrame};
    FullscreenFaderHelper* fader = new FullscreenFaderHelper();

    void SetUp() override { frames.Step(); } // started, and the frame time is known

    bool Shown() const { return fader->FaderImage()->IsActive(); }
    double Opacity() const { return fader->FaderImage()->Color().alphaF(); }

    // Frames until `done`, at most `limit`; the seconds they took.
    template <class F>
    double SecondsUntil(F done, int limit = 400)
    {
        int n = 0;
        while (!done() && n < limit) {
            frames.Step();
            ++n;
        }
        return n * kFrame;
    }
};

TEST_F(Fader, DimsToItsTargetInAboutAQuarterOfTheDurationAndClearsAsFast)
{
    EXPECT_FALSE(Shown());
    fader->EnableFader(8, 0.3, 0.25);
    EXPECT_TRUE(Shown()) << "visible at once";
    EXPECT_EQ(fader->SortOrder(), 8);
    EXPECT_DOUBLE_EQ(fader->AlphaCurrent(), kFrame) << "restarts from the frame time";

    const double in = SecondsUntil([&] { return fader->AlphaCurrent() == 0.3; });
    EXPECT_NEAR(in, 0.075, kFrame);
    EXPECT_NEAR(Opacity(), 0.3, 1e-4);
    frames.StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(fader->AlphaCurrent(), 0.3) << "stays on the target";
    EXPECT_TRUE(Shown());
    EXPECT_EQ(engine.UpdatingObjectCount(), 0u) << "no per-frame work while idle";

    fader->DisableFader(0.25);
    EXPECT_DOUBLE_EQ(fader->AlphaCurrent(), 0.3) << "clears from what the image shows";
    frames.Step(13);
    EXPECT_TRUE(Shown()) << "still clearing after 0.065 s";
    const double out = 13 * kFrame + SecondsUntil([&] { return !Shown(); });
    EXPECT_NEAR(out, 0.075, 2 * kFrame);
    EXPECT_EQ(fader->AlphaCurrent(), 0.0);
    EXPECT_EQ(Opacity(), 0.0);
}

TEST_F(Fader, EnablingAgainRestartsFromNearlyZero)
{
    fader->EnableFader(1, 0.3, 0.25);
    frames.StepSeconds(0.2);
    ASSERT_DOUBLE_EQ(fader->AlphaCurrent(), 0.3);
    fader->EnableFader(3, 0.3, 0.25);
    EXPECT_EQ(fader->SortOrder(), 3);
    frames.Step();
    EXPECT_NEAR(Opacity(), kFrame + kFrame / 0.25, 1e-4);
    frames.StepSeconds(0.2);
    EXPECT_NEAR(Opacity(), 0.3, 1e-4);
}

TEST_F(Fader, ClearingHalfWayGoesDownFromTheShownOpacity)
{
    fader->EnableFader(8, 0.5, 0.5); // 1 per 0.5 s: 0.25 after about 0.125 s
    frames.Step(24);
    const double shown = Opacity();
    ASSERT_GT(shown, 0.2);
    ASSERT_LT(shown, 0.3);
    fader->DisableFader(0.5);
    EXPECT_NEAR(fader->AlphaCurrent(), shown, 1e-4);
    frames.Step();
    EXPECT_LT(Opacity(), shown);
    EXPECT_NEAR(SecondsUntil([&] { return !Shown(); }) + kFrame, shown * 0.5, 2 * kFrame);
}

TEST_F(Fader, PromptDimmersAreTheirOwn)
{
    auto* rate = new FullScreenFaderHelperRateApp();
    auto* own = new FullScreenFaderHelperOwnLesson();
    frames.Step();
    EXPECT_EQ(FullscreenFaderHelper::Instance(), fader) << "the shared lookup never takes a kind";
    EXPECT_EQ(FullScreenFaderHelperRateApp::Instance(), rate);
    EXPECT_EQ(FullScreenFaderHelperOwnLesson::Instance(), own);

    rate->EnableFader(12, 0.3, 0.25);
    fader->EnableFader(8, 0.3, 0.25);
    frames.StepSeconds(0.2);
    FullscreenFaderHelper::Instance()->DisableFader(0.25);
    frames.StepSeconds(0.2);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(rate->FaderImage()->IsActive()) << "the rate-app dimmer stays";
    EXPECT_NEAR(rate->FaderImage()->Color().alphaF(), 0.3, 1e-4);
    EXPECT_EQ(rate->SortOrder(), 12);
    EXPECT_FALSE(own->FaderImage()->IsActive());

    // Through the base type the kinds behave the same.
    FullscreenFaderHelper* asBase = rate;
    asBase->DisableFader(0.25);
    frames.StepSeconds(0.2);
    EXPECT_FALSE(rate->FaderImage()->IsActive());
}

TEST_F(Fader, SharedLookupFindsNothingWhenOnlyAKindLives)
{
    fader->Destroy();
    engine.FlushDestroyed();
    new FullScreenFaderHelperRateApp();
    frames.Step();
    EXPECT_EQ(FullscreenFaderHelper::Instance(), nullptr);
    EXPECT_NE(FullScreenFaderHelperRateApp::Instance(), nullptr);
}

TEST_F(Fader, AFadeAskedForBeforeTheFirstFrameIsKept)
{
    // Another object created earlier opens its dialogue in its own start, before this fader's.
    auto* late = new FullscreenFaderHelper();
    late->EnableFader(3, 0.3, 0.25);
    frames.StepSeconds(0.2);
    EXPECT_TRUE(late->FaderImage()->IsActive());
    EXPECT_NEAR(late->FaderImage()->Color().alphaF(), 0.3, 1e-4);
    late->DisableFader(0.25);
    frames.StepSeconds(0.2);
    EXPECT_FALSE(late->FaderImage()->IsActive()) << "an invisible dimmer would still eat input";
}

TEST_F(Fader, ClearedInTheFrameItWasDimmedItHidesAtOnce)
{
    // A dialogue opened and closed before the next frame: the dimmer showed nothing yet, and no
    // step is left to hide it; it must not stay behind, invisible, over the screen.
    fader->EnableFader(1, 0.3, 0.25);
    fader->DisableFader(0.25);
    EXPECT_FALSE(Shown());
    frames.Step(10);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Opacity(), 0.0);

    // Before the very first frame the frame time is 0: a dimmer asked for 0 hides too.
    Engine fresh;
    auto* first = new FullscreenFaderHelper();
    first->EnableFader(1, 0.0, 0.25);
    EXPECT_FALSE(first->FaderImage()->IsActive());
}

TEST_F(Fader, BadDurationsAndOpacitiesEndOnTheTarget)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double alpha, duration;
        double opacity; // after a few frames
        bool shown;
    } cases[] = {
        {"no duration", 0.3, 0.0, 0.3, true},
        {"negative duration", 0.3, -1.0, 0.3, true},
        {"nan duration", 0.3, nan, 0.3, true},
        {"opacity above 1", 4.0, 0.25, 1.0, true},
        {"nan opacity", nan, 0.25, 0.0, false},
        {"zero opacity", 0.0, 0.25, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fader->EnableFader(1, c.alpha, c.duration);
        frames.Step(100);
        EXPECT_NEAR(Opacity(), c.opacity, 1e-4);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FALSE(fader->Fading());
        fader->DisableFader(c.duration);
        frames.Step(100);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(engine.UpdatingObjectCount(), 0u);
    }
}

} // namespace
} // namespace gv
