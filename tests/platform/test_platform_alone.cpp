// The engine library on its own: this binary links every object of genuvo_platform (whole
// archive) with Qt and SQLite only, so any reference from the engine to code above it fails the
// link. The case below runs a little of each layer to show the pieces work without the rest.
#include "platform/easing.h"
#include "platform/engine.h"
#include "platform/gameobject.h"
#include "platform/screens.h"
#include "platform/ui.h"
#include "platform/windowmetrics.h"

#include <gtest/gtest.h>

namespace {

gv::Routine FadeIn(gv::ImageElement* image)
{
    for (double t = 0; t <= 1.0; t += 0.25) {
        image->SetFillAmount(gv::Smoothstep(0, 1, t));
        co_await gv::NextFrame{};
    }
}

TEST(PlatformAlone, FramesScreensElementsAndMetricsWorkWithoutTheAppLayers)
{
    gv::Engine engine;
    gv::SteppedDriver frames(engine, 0.1);
    gv::ScreenManager screens;
    gv::ImageElement* image = nullptr;
    screens.Register("Plain", [&](gv::Screen& s) { image = new gv::ImageElement(s.Root()); });
    ASSERT_TRUE(screens.LoadScreen("Plain"));
    ASSERT_NE(image, nullptr);
    image->StartRoutine(FadeIn(image));
    frames.Step(5);
    EXPECT_DOUBLE_EQ(image->FillAmount(), 1.0);

    gv::WindowMetrics metrics;
    metrics.Report(340, 640, 2);
    EXPECT_EQ(gv::WindowMetrics::Instance().SafeArea(), QRectF(0, 0, 340, 640));
}

} // namespace
