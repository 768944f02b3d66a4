// The start-up under the app's frame driver in a running event loop, against the same start with
// frames stepped one by one: the frames from the first screen to the menu's first frame follow one
// another at once (none waits for a display tick), and the learner sees the same steps: the same
// log lines in the same order, the same status texts and bar values in the same order.
#include "test_startup_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace gv::test {
namespace {

struct Seen {
    QStringList log;
    QStringList shown;                 // "text <status text>" and "bar <value>" as they changed
    std::uint64_t framesAtLoaded = 0;  // frames run when "Everything is done loading!" was logged
    std::uint64_t unpacedAtLoaded = 0; // of them, frames that came at once
    bool loaded = false;
};

// Log lines name the run's temporary folders: the same line of two runs reads the same here.
QString WithoutFolders(QString line, const AppFolders& folders)
{
    return line.replace(folders.DataPath(), QStringLiteral("<data>")).replace(folders.PackagedPath(), QStringLiteral("<packaged>"));
}

// One warm start (the terms accepted and the working copy in place by an earlier start) in fresh
// folders, to the loaded menu; `driven` runs the app's FrameDriver, otherwise frames are stepped.
Seen WarmStart(bool driven)
{
    AppFolders folders;
    {
        AppRun first(folders);
        EXPECT_GE(first.StartToMenu(), 0);
    }
    Seen seen;
    AppRun app(folders);
    FrameDriver driver(app.FrameLoop(), 60.0);
    const int sink = Log::AddSink([&](const QString& line) {
        seen.log << WithoutFolders(line, folders);
        if (line == QStringLiteral("Everything is done loading!")) {
            seen.framesAtLoaded = app.FrameLoop().FrameCount();
            seen.unpacedAtLoaded = driver.UnpacedFrameCount();
        }
    });
    QObject::connect(&app.screens, &ScreenManager::screenLoaded, [&](const QString& name, ScreenManager::LoadMode) {
        auto* panel = qobject_cast<LoadingScreenPanel*>(app.screens.controller(QStringLiteral("LoadingScreen")));
        if (name != QStringLiteral("Persistant") || !panel)
            return;
        QObject::connect(panel->loadingText, &TextElement::textChanged,
                         [&seen, panel] { seen.shown << QStringLiteral("text ") + panel->loadingText->Text(); });
        QObject::connect(panel->progressBar, &SliderElement::valueChanged,
                         [&seen](double value) { seen.shown << QStringLiteral("bar ") + QString::number(value); });
    });

    app.Start();
    if (driven) {
        driver.Start();
        QElapsedTimer waited;
        waited.start();
        while (!app.EverythingLoaded() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        driver.Stop();
    } else {
        app.StepUntil([&] { return app.EverythingLoaded(); });
    }
    seen.loaded = app.EverythingLoaded();
    Log::RemoveSink(sink);
    return seen;
}

TEST(StartupPacing, FramesToTheMenuComeAtOnceAndShowTheSameSteps)
{
    const Seen stepped = WarmStart(false);
    const Seen driven = WarmStart(true);
    ASSERT_TRUE(stepped.loaded);
    ASSERT_TRUE(driven.loaded);

    // Every frame up to the menu's first came at once: the first after the driver started, each
    // one after a frame of the terms gate or the loading sequence.
    EXPECT_GT(driven.framesAtLoaded, 2u);
    EXPECT_EQ(driven.unpacedAtLoaded, driven.framesAtLoaded);
    EXPECT_EQ(driven.framesAtLoaded, stepped.framesAtLoaded) << "the same frames, only sooner";

    // What the learner sees and what the log says, step by step.
    ASSERT_TRUE(stepped.log.contains(QStringLiteral("AGB accepted, load persistance scene")));
    ASSERT_TRUE(stepped.shown.contains(QStringLiteral("text Menü ..")));
    ASSERT_TRUE(stepped.shown.contains(QStringLiteral("bar 0.875")));
    EXPECT_EQ(driven.log, stepped.log);
    EXPECT_EQ(driven.shown, stepped.shown);
}

} // namespace
} // namespace gv::test
