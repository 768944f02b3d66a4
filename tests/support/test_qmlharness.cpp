// The harness's waits: for a condition with a timeout, and for a drawn frame.
#include "qmlharness.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(WaitFor, ReturnsWhenTheConditionHoldsOrTheTimeRunsOut)
{
    bool flag = false;
    QTimer::singleShot(30, [&flag] { flag = true; });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(gv::test::WaitFor([&flag] { return flag; }, 5000));
    EXPECT_LT(t.elapsed(), 4000) << "returns once the condition holds, not at the timeout";

    t.restart();
    EXPECT_FALSE(gv::test::WaitFor([] { return false; }, 60));
    EXPECT_GE(t.elapsed(), 60);

    // A condition that holds already returns without running the event loop.
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    EXPECT_TRUE(gv::test::WaitFor([] { return true; }, 1000));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(gv::test::WaitFor([&ran] { return ran; }, 1000));
}

TEST(QmlHarnessWaits, AnimationEndsAndFramesAreDrawn)
{
    gv::test::QmlHarness qml;
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/GenuvoTest/FadeInView.qml"))));
    EXPECT_TRUE(qml.WaitForShown(QStringLiteral("greeting")));
    EXPECT_GE(qml.Root()->property("shown").toReal(), 1.0) << "shown means the fade has ended";
    EXPECT_FALSE(qml.WaitForShown(QStringLiteral("noSuchItem"), 50));
    EXPECT_TRUE(qml.WaitFor([&qml] { return qml.Root()->property("shown").toReal() >= 1.0; }, 5000));
    EXPECT_TRUE(qml.WaitForFrame());
    // Nothing changed since the last frame: asking for one still draws one.
    EXPECT_TRUE(qml.WaitForFrame());
    const QImage image = qml.Grab();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(2, 2), QColor(QStringLiteral("#F6F0E4")));
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("support/fade_in.png")).isEmpty());
}

TEST(QmlHarnessWaits, StillOnlyOnceTheFadeHasEnded)
{
    gv::test::QmlHarness qml;
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/GenuvoTest/FadeInView.qml"))));
    ASSERT_TRUE(qml.WaitForStill());
    EXPECT_GE(qml.Root()->property("shown").toReal(), 1.0);
    // A view that never stops moving is never still.
    qml.Root()->setProperty("pulsing", true);
    EXPECT_FALSE(qml.WaitForStill(120, 600));
    qml.Root()->setProperty("pulsing", false);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

TEST(QmlHarnessWaits, NoWindowNoFrame)
{
    gv::test::QmlHarness qml;
    EXPECT_FALSE(qml.WaitForFrame(50));
    EXPECT_FALSE(qml.WaitForStill(30, 50));
}

} // namespace
