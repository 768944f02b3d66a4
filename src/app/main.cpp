// genuvo: opens the window and hands over to the screens. Options are described by --help.
#include "app/composition.h"
#include "content/databasemanager.h"
#include "engagement/notificationsmanager.h"
#include "ownlessons/deeplinkmanager.h"
#include "platform/appfonts.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/instancechannel.h"
#include "platform/launchlink.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "platform/windowmetrics.h"
#include "settings/qttranslations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(GenuvoPlugin)

namespace {

// GENUVO_STARTUP_TIMELINE=1: every log line (Qt's messages included, even in a release build
// whose log is off) and the start-up's milestones go to standard error with the milliseconds
// since main() began, for finding where the start-up time goes (benchmarks/startup/timeline.sh).
class StartupTimeline {
public:
    explicit StartupTimeline(const QElapsedTimer& since) : since_(since)
    {
        const char* wanted = std::getenv("GENUVO_STARTUP_TIMELINE");
        on_ = wanted != nullptr && *wanted != '\0' && *wanted != '0';
        if (on_)
            gv::Log::AddSink([this](const QString& line) { Mark(line); });
    }
    bool On() const { return on_; }
    void Mark(const QString& what) const
    {
        if (on_)
            std::fprintf(stderr, "[%8.1f ms] %s\n", double(since_.nsecsElapsed()) / 1e6, qPrintable(what));
    }

private:
    const QElapsedTimer& since_;
    bool on_ = false;
};

// The options, read before any application object exists: --help, --version and unknown options
// are answered without a display, and the GUI starts only for a real start.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Show the version and exit.")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
        QStringLiteral("Keep the learner's data in DIR instead of the default data folder "
                       "(also: environment variable GENUVO_DATA_DIR)."),
        QStringLiteral("DIR")};
    QCommandLineOption verbose{QStringLiteral("verbose"),
        QStringLiteral("Also print the log to standard error (it always goes to genuvo.log in the "
                       "data folder; a release build writes it only with this option).")};
    QCommandLineOption developer{QStringLiteral("developer"),
        QStringLiteral("Show the developer tools in the menu.")};
    QCommandLineOption deliverReminders{QStringLiteral("deliver-reminders"),
        QStringLiteral("Post the reminders that are due as desktop notifications and exit "
                       "(for a timer or cron; needs no display).")};
    QCommandLineOption reportStartup{QStringLiteral("report-startup"),
        QStringLiteral("Print to standard output how long the start-up took (milliseconds and frames) "
                       "once everything has loaded (for benchmarks).")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
        QStringLiteral("Save what the window shows to FILE (PNG) before quitting; use with --quit-after."),
        QStringLiteral("FILE")};
    QCommandLineOption quitAfter{QStringLiteral("quit-after"),
        QStringLiteral("Quit after SECONDS (for automated checks)."), QStringLiteral("SECONDS")};

    QString link;              // the positional argument, if any
    double quitSeconds = -1.0; // -1: stay open
    QString error;             // set when the command line is not usable

    CommandLine()
    {
        parser.setApplicationDescription(
            QStringLiteral("Genuvo - trains the grammatical gender of German nouns (der, die, das)."));
        parser.addOptions({help, version, dataDir, verbose, developer, deliverReminders, reportStartup,
                           screenshot, quitAfter});
        parser.addPositionalArgument(QStringLiteral("link"),
            QStringLiteral("Optional lesson link (genuvo://ubung?...) to import."), QStringLiteral("[link]"));
    }

    // Reads argv; false (with error set) for unknown options, missing values, a bad number or more
    // than one link.
    bool Read(int argc, char* argv[])
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        if (!parser.parse(arguments)) {
            error = parser.errorText();
            return false;
        }
        const QStringList positional = parser.positionalArguments();
        if (positional.size() > 1) {
            error = QStringLiteral("Only one link can be given (got %1 arguments).").arg(positional.size());
            return false;
        }
        link = positional.isEmpty() ? QString() : positional.constFirst();
        if (parser.isSet(quitAfter)) {
            bool ok = false;
            quitSeconds = parser.value(quitAfter).toDouble(&ok);
            if (!ok || quitSeconds < 0) {
                error = QStringLiteral("--quit-after needs a number of seconds.");
                return false;
            }
        }
        return true;
    }
};

void setApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Genuvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GENUVO_VERSION_TEXT));
    QCoreApplication::setOrganizationDomain(QStringLiteral("genuvo.org"));
}

// --help, --version and --deliver-reminders: a QCoreApplication only (no display, no window).
int runWithoutWindow(CommandLine& line)
{
    // The help's usage line names the program as it is installed, not the path it was started from.
    static char name[] = "genuvo";
    static char* args[] = {name, nullptr};
    static int count = 1;
    QCoreApplication core(count, args);
    setApplicationNames();
    if (line.parser.isSet(line.help)) {
        std::fputs(qPrintable(line.parser.helpText()), stdout);
        return 0;
    }
    if (line.parser.isSet(line.version)) {
        std::printf("Genuvo %s\n", GENUVO_VERSION_TEXT);
        return 0;
    }
    // Reminders: the log goes to the data folder's file only when the folder exists already (a
    // learner who never started the app has nothing due and gets no folder made).
    const QString data = gv::Files::DataPath();
    if (QFileInfo(data).isDir())
        gv::Log::SetFile(gv::Files::Join(data, QStringLiteral("genuvo.log")));
    return gv::DeliverDueReminders();
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Qt's own messages join the log from the first moment; the terminal stays quiet unless
    // --verbose asks for the log there too.
    gv::Log::CaptureQtMessages();
    const StartupTimeline timeline(sinceStart);
    CommandLine line;
    if (!line.Read(argc, argv)) {
        std::fprintf(stderr, "genuvo: %s\nUsage: genuvo [options] [link]\nTry 'genuvo --help' for more information.\n",
                     qPrintable(line.error));
        return 2;
    }
    const bool verbose = line.parser.isSet(line.verbose);
    gv::Log::SetStderrEnabled(verbose);
    gv::CompositionOptions options;
    // A release build writes no log at all, unless --verbose asks for it.
    options.releaseBuild = options.releaseBuild && !verbose;
    if (options.releaseBuild)
        gv::Log::SetOutputEnabled(false);
    options.developer = line.parser.isSet(line.developer);
    if (line.parser.isSet(line.dataDir))
        gv::Files::SetDataPath(line.parser.value(line.dataDir));

    if (line.parser.isSet(line.help) || line.parser.isSet(line.version) || line.parser.isSet(line.deliverReminders))
        return runWithoutWindow(line);

    gv::Files::CreateDir(gv::Files::DataPath());
    gv::Log::SetFile(gv::Files::Join(gv::Files::DataPath(), QStringLiteral("genuvo.log")));

    QGuiApplication app(argc, argv);
    timeline.Mark(QStringLiteral("application object made"));
    setApplicationNames();
    QGuiApplication::setDesktopFileName(QStringLiteral(GENUVO_PACKAGE_ID));
    // Qt's own dialogues (the backup's file dialogue) speak German too.
    gv::LoadQtTranslations(app);

    const QString link = line.link;

    // One app per data folder: a second start hands its link (or, without one, only the wish to
    // come to the front) to the running app and ends, so two apps never write the same files.
    const QString channelName = gv::InstanceChannel::NameFor(gv::Files::DataPath());
    if (gv::InstanceChannel::SendToRunning(channelName, link))
        return 0;
    gv::InstanceChannel channel;
    if (!channel.Listen(channelName))
        std::fprintf(stderr, "genuvo: could not claim the data folder for this window\n");

    if (!link.isEmpty())
        gv::LaunchLink::Get().SetStartLink(link);
    const double quitSeconds = line.quitSeconds;

    timeline.Mark(QStringLiteral("data folder claimed"));
    gv::AppFonts::Load(gv::Files::Join(gv::Files::PackagedDataPath(), QStringLiteral("fonts")));
    timeline.Mark(QStringLiteral("fonts loaded"));
    QGuiApplication::setWindowIcon(
        QIcon(gv::Files::Join(gv::Files::PackagedDataPath(), QStringLiteral("images/genuvo.svg"))));
    timeline.Mark(QStringLiteral("window icon set"));

    // The screens and the frame loop exist before the window, so the first view binds to them.
    gv::ScreenManager screens;
    gv::WindowMetrics metrics;           // the window reports its size to it (Main.qml)
    gv::RegisterScreens(screens, options);
    // Paced at the display's rate (offscreen and unknown displays report 60).
    const QScreen* display = QGuiApplication::primaryScreen();
    gv::FrameDriver frames(gv::Engine::Current(), display ? display->refreshRate() : 60.0);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    timeline.Mark(QStringLiteral("QML engine made"));
    // Connected before the window's view binds to the active screen: the time between this mark
    // and the next ("... view made") is the making of the screen's view.
    if (timeline.On()) {
        QObject::connect(&screens, &gv::ScreenManager::activeScreenChanged, &app, [&timeline, &screens] {
            timeline.Mark(QStringLiteral("screen ") + screens.ActiveScreenName() + QStringLiteral(" built, making its view"));
        });
    }
    engine.load(QUrl(QStringLiteral("qrc:/Genuvo/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    timeline.Mark(QStringLiteral("window created"));
    // The first screen before the frames: its gate may let the first frame come at once. The
    // frames start once the window has drawn the first screen (so a learner who has accepted the
    // terms sees it for a frame, as at the display's pace), at the latest after one display
    // frame's time (a window that draws nothing yet holds nothing up).
    gv::LoadFirstScreen(screens);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    bool framesStarted = false;
    const auto startFrames = [&frames, &framesStarted] {
        if (!framesStarted) {
            framesStarted = true;
            frames.Start();
        }
    };
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, &frames, startFrames, Qt::SingleShotConnection);
    QTimer::singleShot(16, &frames, startFrames);
    timeline.Mark(QStringLiteral("first screen loaded"));
    if (timeline.On() && window) {
        QObject::connect(&screens, &gv::ScreenManager::activeScreenChanged, &app, [&timeline, &screens] {
            timeline.Mark(QStringLiteral("screen ") + screens.ActiveScreenName() + QStringLiteral(" view made"));
        });
        // The frames drawn until a little after the loading sequence is through.
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&timeline, &screens] {
            static int afterLoaded = 0;
            const gv::DatabaseManager* db = gv::DatabaseManager::Instance();
            if (db && db->everythingLoaded && ++afterLoaded > 3)
                return;
            timeline.Mark(QStringLiteral("frame drawn (") + screens.ActiveScreenName() + QStringLiteral(")"));
        });
    }
    // A link from a second start is imported here; the window comes to the front either way.
    QObject::connect(&channel, &gv::InstanceChannel::messageReceived, &app, [window](const QString& message) {
        const QString link = message.trimmed();
        // Before the loading screen has made the link manager (terms gate), the link waits as
        // the start link; afterwards the manager takes it at once.
        if (!link.isEmpty() && !gv::DeepLinks::Get().Manager() && gv::LaunchLink::Get().StartLink().isEmpty())
            gv::LaunchLink::Get().SetStartLink(link);
        else if (!link.isEmpty())
            gv::LaunchLink::Get().Deliver(link);
        if (window) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    });

    if (line.parser.isSet(line.reportStartup)) {
        // Checked every millisecond until the loading sequence is through; stops itself then.
        auto* poll = new QTimer(&app);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, &app, [poll, &sinceStart] {
            const gv::DatabaseManager* db = gv::DatabaseManager::Instance();
            if (!db || !db->everythingLoaded)
                return;
            poll->stop();
            std::printf("startup ms=%.1f frames=%lld\n", double(sinceStart.nsecsElapsed()) / 1e6,
                        static_cast<long long>(gv::Engine::Current().FrameCount()));
            std::fflush(stdout);
        });
        poll->start();
    }

    if (quitSeconds >= 0) {
        const QString shotFile = line.parser.value(line.screenshot);
        QTimer::singleShot(int(quitSeconds * 1000), &app, [window, shotFile] {
            int status = 0;
            if (!shotFile.isEmpty() && window) {
                const QImage image = window->grabWindow();
                if (image.isNull() || !image.save(shotFile, "PNG")) {
                    std::fprintf(stderr, "genuvo: could not save the screenshot to %s\n",
                                 qPrintable(shotFile));
                    status = 3;
                }
            }
            QCoreApplication::exit(status);
        });
    }
    const int status = app.exec();
    // Objects of the screens go before the engine and the QML views they are bound to.
    frames.Stop();
    // The window lets go of the screen's view first: its bindings would otherwise run once more
    // against the controllers being destroyed.
    if (window) {
        if (QObject* view = window->findChild<QObject*>(QStringLiteral("screenView")))
            view->setProperty("source", QUrl());
        window->hide();
    }
    gv::Engine::Current().DestroyAllObjects();
    return status;
}
