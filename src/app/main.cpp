// genuvo: opens the window and hands over to the screens. Options are described by --help.
#include "app/composition.h"
#include "content/databasemanager.h"
#include "ownlessons/deeplinkmanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/instancechannel.h"
#include "platform/launchlink.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "platform/windowmetrics.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QDir>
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

Q_IMPORT_QML_PLUGIN(GenuvoPlugin)

namespace {

void loadFonts()
{
    const QDir fonts(gv::Files::Join(gv::Files::PackagedDataPath(), QStringLiteral("fonts")));
    const QStringList files = fonts.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files);
    for (const QString& file : files) {
        if (QFontDatabase::addApplicationFont(fonts.absoluteFilePath(file)) < 0)
            gv::Log::Debug(QStringLiteral("could not load font ") + file);
    }
    if (files.isEmpty())
        gv::Log::Debug(QStringLiteral("no fonts found in ") + fonts.absolutePath());
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Genuvo"));
    QGuiApplication::setApplicationVersion(QStringLiteral(GENUVO_VERSION_TEXT));
    QGuiApplication::setOrganizationDomain(QStringLiteral("genuvo.org"));
    QGuiApplication::setDesktopFileName(QStringLiteral(GENUVO_PACKAGE_ID));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Genuvo - trains the grammatical gender of German nouns (der, die, das)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QStringLiteral("Keep the learner's data in DIR instead of the default data folder "
                       "(also: environment variable GENUVO_DATA_DIR)."),
        QStringLiteral("DIR"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
        QStringLiteral("Save what the window shows to FILE (PNG) before quitting; use with --quit-after."),
        QStringLiteral("FILE"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
        QStringLiteral("Quit after SECONDS (for automated checks)."), QStringLiteral("SECONDS"));
    const QCommandLineOption reportStartup(QStringLiteral("report-startup"),
        QStringLiteral("Print to standard output how long the start-up took (milliseconds and frames) "
                       "once everything has loaded (for benchmarks)."));
    parser.addOption(dataDir);
    parser.addOption(reportStartup);
    parser.addOption(screenshot);
    parser.addOption(quitAfter);
    parser.addPositionalArgument(QStringLiteral("link"),
        QStringLiteral("Optional lesson link (genuvo://ubung?...) to import."), QStringLiteral("[link]"));
    parser.process(app);

    if (parser.isSet(dataDir))
        gv::Files::SetDataPath(parser.value(dataDir));
    const QString link = parser.positionalArguments().isEmpty() ? QString() : parser.positionalArguments().constFirst();

    // One app per data folder: a second start hands its link (or, without one, only the wish to
    // come to the front) to the running app and ends, so two apps never write the same files.
    const QString channelName = gv::InstanceChannel::NameFor(gv::Files::DataPath());
    if (gv::InstanceChannel::SendToRunning(channelName, link))
        return 0;
    gv::InstanceChannel channel;
    if (!channel.Listen(channelName))
        std::fprintf(stderr, "genuvo: could not claim the data folder for this window\n");

    gv::Files::CreateDir(gv::Files::DataPath());
    gv::Log::SetFile(gv::Files::Join(gv::Files::DataPath(), QStringLiteral("genuvo.log")));
    if (!link.isEmpty())
        gv::LaunchLink::Get().SetStartLink(link);

    double quitSeconds = -1.0;
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        quitSeconds = parser.value(quitAfter).toDouble(&ok);
        if (!ok || quitSeconds < 0) {
            std::fprintf(stderr, "genuvo: --quit-after needs a number of seconds\n");
            return 2;
        }
    }

    loadFonts();
    QGuiApplication::setWindowIcon(
        QIcon(gv::Files::Join(gv::Files::PackagedDataPath(), QStringLiteral("images/genuvo.svg"))));

    // The screens and the frame loop exist before the window, so the first view binds to them.
    gv::ScreenManager screens;
    gv::WindowMetrics metrics;           // the window reports its size to it (Main.qml)
    gv::RegisterScreens(screens);
    // Paced at the display's rate (offscreen and unknown displays report 60).
    const QScreen* display = QGuiApplication::primaryScreen();
    gv::FrameDriver frames(gv::Engine::Current(), display ? display->refreshRate() : 60.0);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Genuvo/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    frames.Start();
    gv::LoadFirstScreen(screens);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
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

    if (parser.isSet(reportStartup)) {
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
        const QString shotFile = parser.value(screenshot);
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
