// Window metrics: reports and the resize event, bad sizes, which instance is current, and the
// QML singleton seeing the same instance and the harness window's size.
#include "platform/windowmetrics.h"
#include "qmlharness.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WindowMetrics, ReportStoresTheSizeAndSignalsRealChangesOnly)
{
    gv::WindowMetrics m;
    EXPECT_EQ(m.Width(), 0.0);
    EXPECT_EQ(m.DevicePixelRatio(), 1.0);
    // The count below is cumulative over all reports. Three values change in the first one, yet it
    // signals once.
    QSignalSpy resized(&m, &gv::WindowMetrics::resized);
    m.Report(390, 844, 2.0);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(m.Width(), 390.0);
    EXPECT_EQ(m.Height(), 844.0);
    EXPECT_EQ(m.DevicePixelRatio(), 2.0);
    // With only a size reported, the safe area is the full window from the origin.
    EXPECT_EQ(m.SafeArea(), QRectF(0, 0, 390, 844));
    m.Report(390, 844, 2.0);                 // nothing changed
    EXPECT_EQ(resized.count(), 1);
    m.Report(390, 844, 1.0);                 // the ratio alone (window moved to another screen)
    EXPECT_EQ(resized.count(), 2);
    m.Report(1920, 1080, 1.0);
    EXPECT_EQ(resized.count(), 3);
}

TEST(WindowMetrics, BadSizesCountAsZeroAndBadRatiosAsOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double w, h, dpr, ew, eh, edpr; };
    // Each value is judged by itself: in the first case the width -5 becomes 0 while the height 10
    // is kept. Negative, NaN and infinite sizes give 0; a ratio of 0, below 0, NaN or infinity
    // gives 1. A stored NaN could not slip through, since it equals nothing.
    for (const Case c : {Case{-5, 10, 0, 0, 10, 1}, Case{nan, inf, -2, 0, 0, 1}, Case{340, 560, nan, 340, 560, 1},
                         Case{340, 560, inf, 340, 560, 1}}) {
        gv::WindowMetrics m;
        m.Report(c.w, c.h, c.dpr);
        EXPECT_EQ(m.Width(), c.ew);
        EXPECT_EQ(m.Height(), c.eh);
        EXPECT_EQ(m.DevicePixelRatio(), c.edpr);
    }
}

TEST(WindowMetrics, InstanceIsTheNewestLiveOneAndNeverNull)
{
    // Taken before any local instance exists, so that the last line can check that the very same
    // object comes back.
    gv::WindowMetrics& fallback = gv::WindowMetrics::Instance();   // none made yet: process-wide one
    {
        gv::WindowMetrics app;
        EXPECT_EQ(&gv::WindowMetrics::Instance(), &app);
        {
            gv::WindowMetrics inner;
            EXPECT_EQ(&gv::WindowMetrics::Instance(), &inner);
        }
        // The inner instance has gone out of scope, so the current one steps back to the one made
        // before it.
        EXPECT_EQ(&gv::WindowMetrics::Instance(), &app);
    }
    EXPECT_EQ(&gv::WindowMetrics::Instance(), &fallback);
}

TEST(WindowMetrics, QmlSingletonIsTheAppsInstanceAndFollowsTheWindow)
{
    // Made before the view is loaded, so that it is the current instance when QML asks for the
    // singleton.
    gv::WindowMetrics metrics;
    gv::test::QmlHarness qml(QSize(360, 640));
    ASSERT_TRUE(qml.Load(QUrl("qrc:/GenuvoTest/MetricsView.qml"))) << qml.WarningsText().toStdString();
    // The harness reports its window, as the app's window does.
    EXPECT_EQ(metrics.Width(), 360.0);
    EXPECT_EQ(metrics.Height(), 640.0);
    auto* label = qml.Find("size");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("360x640"));

    // Attached after loading, so the harness's first report is not counted.
    QSignalSpy resized(&metrics, &gv::WindowMetrics::resized);
    qml.Window()->resize(1024, 700);
    // The resize reaches the window as an event, so the count is polled. Width and height must
    // arrive in one report: two would give 2.
    QTRY_COMPARE(resized.count(), 1);
    qml.Settle();
    EXPECT_EQ(metrics.Width(), 1024.0);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("1024x700"));

    // The window itself stays at 1024x700, which shows that the label follows the metrics and not
    // the window.
    metrics.Report(500, 400, 1.5);              // a report from C++ reaches QML too
    qml.Settle();
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("500x400"));
    EXPECT_EQ(qml.Root()->property("safeWidth").toDouble(), 500.0);
    qml.SaveScreenshot("platform/windowmetrics.png");
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

} // namespace
