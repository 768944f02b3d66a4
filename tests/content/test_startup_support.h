#pragma once
// The app as it starts, headless: a frame loop driven by hand, the four screens registered as the
// app registers them, a temporary data folder and a temporary packaged data folder (holding a copy
// of the fixture content database and the shipped texts), and an in-memory preference store that
// outlives one "process" so that a second start can be run in the same test.
#include "app/composition.h"
#include "content/databasemanager.h"
#include "content/loadingscreen.h"
#include "content/termsgate.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/screens.h"
#include "settings/playerprefsservice.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gv::test {

inline QString SourceDir() { return qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR"); }
inline QString BinaryDir() { return qEnvironmentVariable("GENUVO_TEST_BINARY_DIR"); }
inline QString FixtureContentDb() { return BinaryDir() + QStringLiteral("/tests/fixtures/my_database.sqlite"); }

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator rng(4711);
    for (char& c : bytes)
        c = char(rng.bounded(256));
    return bytes;
}

// One run of the app from its first screen. Several runs may share one AppFolders (a later start
// of the app on the same device).
class AppFolders {
public:
    AppFolders()
    {
        Log::SetStderrEnabled(false);
        previousData_ = Files::DataPath();
        previousPackaged_ = Files::PackagedDataPath();
        Files::SetDataPath(data_.path());
        Files::SetPackagedDataPath(packaged_.path());
        packagedDb = Files::Join(packaged_.path(), QStringLiteral("my_database.sqlite"));
        workingCopy = Files::Join(data_.path(), QStringLiteral("data/my_database.sqlite"));
        userDb = Files::Join(data_.path(), QStringLiteral("data/my_stats.sqlite"));
        WriteBytes(packagedDb, ReadBytes(FixtureContentDb()));
        for (const char* name : {"privacy.txt", "terms.txt"})
            WriteBytes(Files::Join(packaged_.path(), QStringLiteral("text/") + QLatin1String(name)),
                       ReadBytes(SourceDir() + QStringLiteral("/data/text/") + QLatin1String(name)));
    }
    ~AppFolders()
    {
        Files::SetDataPath(previousData_);
        Files::SetPackagedDataPath(previousPackaged_);
        Files::SetWriteFailureForTests(std::nullopt);
    }

    QString DataPath() const { return data_.path(); }
    QString PackagedPath() const { return packaged_.path(); }

    QString packagedDb;
    QString workingCopy;
    QString userDb;
    MemoryPreferenceStore prefs;

private:
    QTemporaryDir data_;
    QTemporaryDir packaged_;
    QString previousData_;
    QString previousPackaged_;
};

class AppRun {
public:
    explicit AppRun(AppFolders& folders, CompositionOptions options = {})
        : usePrefs_(&folders.prefs)
    {
        RegisterScreens(screens, options);
        QObject::connect(&screens, &ScreenManager::screenLoaded,
                         [this](const QString& name, ScreenManager::LoadMode) { loadedScreens.append(name); });
    }
    ~AppRun()
    {
        engine_.DestroyAllObjects();
        engine_.FlushDestroyed();
    }

    void Start() { LoadFirstScreen(screens); }

    // Runs frames until `done` holds (checked before each frame); the frames run, or -1 when it
    // did not hold within maxFrames.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return i;
            frames.Step();
        }
        return done() ? maxFrames : -1;
    }

    // The run's frame loop (for a test that drives it with the app's FrameDriver instead).
    Engine& FrameLoop() { return engine_; }

    DatabaseManager* Db() const { return DatabaseManager::Instance(); }
    bool EverythingLoaded() const { return Db() && Db()->everythingLoaded; }

    AgreeToTermsPopup* Popup() const
    {
        auto* gate = qobject_cast<AppTrackingTransparencyManager*>(screens.controller(QStringLiteral("AppTrackingTransparencyManager")));
        return gate ? gate->agbPopup : nullptr;
    }

    // Accepts the terms the way the learner does: both toggles, then the proceed button.
    void AcceptTerms()
    {
        AgreeToTermsPopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsActiveInHierarchy());
        ASSERT_TRUE(popup->privacyToggle->SetIsOnFromUser(true));
        ASSERT_TRUE(popup->agbToggle->SetIsOnFromUser(true));
        ASSERT_TRUE(popup->proceedButton->Click());
    }

    // Start, accept the terms if asked, and run until everything has loaded.
    int StartToMenu()
    {
        Start();
        frames.Step(2);
        if (screens.ActiveScreenName() == QStringLiteral("Start") && Popup() && Popup()->IsActiveInHierarchy())
            AcceptTerms();
        return StepUntil([this] { return EverythingLoaded(); });
    }

    LogCapture log;

private:
    ScopedPreferenceStore usePrefs_;
    Engine engine_;

public:
    ScreenManager screens;
    SteppedDriver frames{engine_, 1.0 / 60.0};
    QStringList loadedScreens;
};

} // namespace gv::test
