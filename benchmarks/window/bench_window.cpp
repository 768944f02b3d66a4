// bench_window: the app composed as genuvo's main() composes it (the four screens, the frame
// driver at the display's rate, Main.qml in a real window, the shipped content and fonts), with
// a scripted learner instead of input, for the figures of the benchmark table that need the
// window:
//
//   bench_window --data-dir DIR [--rounds N] [--stay SECONDS]
//
// Prints, each once:
//   loaded ms=<from main()>                  the loading sequence is through (as --report-startup)
//   menu-shown ms=<after loaded>             the first frame drawn after that: the menu on screen
//   rounds n=<N> rss-peak-kib=<VmHWM>        after N rounds (random lesson, every word answered at
//                                            random, 4 s on the round-over screen, back to the menu)
//   round-shown ms=<after starting>          a further round has begun and is on screen
// then stays for --stay SECONDS in that round (for measuring its idle CPU from outside) and quits.
// With --rounds 0 it stays at the menu instead (after "menu-shown"). The terms must be accepted
// in DIR's preferences.json beforehand.
#include "app/composition.h"
#include "platform/appfonts.h"
#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "platform/windowmetrics.h"
#include "quiz/gamecontroller.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>

Q_IMPORT_QML_PLUGIN(GenuvoPlugin)

using namespace gv;

namespace {

long PeakRssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void Say(const char* format, double value)
{
    std::printf(format, value);
    std::fflush(stdout);
}

// Calls `step` every `ms` milliseconds of real time until it returns false.
void Every(int ms, std::function<bool()> step)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        if (!step()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

class Script {
public:
    Script(ScreenManager& screens, QQuickWindow* window, int rounds, double stay)
        : screens_(screens), window_(window), rounds_(rounds), stay_(stay) {}

    void Begin(QElapsedTimer& sinceStart)
    {
        Every(1, [this, &sinceStart] {
            const DatabaseManager* db = DatabaseManager::Instance();
            if (!db || !db->everythingLoaded)
                return true;
            Say("loaded ms=%.1f\n", double(sinceStart.nsecsElapsed()) / 1e6);
            loaded_.start();
            QObject::connect(window_, &QQuickWindow::frameSwapped, window_, [this] { OnFrame(); });
            window_->update();
            return false;
        });
    }

private:
    void OnFrame()
    {
        if (menuShown_)
            return;
        menuShown_ = true;
        Say("menu-shown ms=%.1f\n", double(loaded_.nsecsElapsed()) / 1e6);
        if (rounds_ == 0) {
            QTimer::singleShot(int(stay_ * 1000), QCoreApplication::instance(), &QCoreApplication::quit);
            return;
        }
        NextRound();
    }

    void NextRound()
    {
        if (played_ == rounds_) {
            std::printf("rounds n=%d rss-peak-kib=%ld\n", played_, PeakRssKib());
            std::fflush(stdout);
        }
        DataController* dc = DataController::Instance();
        if (!dc || dc->allBooks.isEmpty()) {
            QCoreApplication::exit(1);
            return;
        }
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int b = int(rng_() % size_t(dc->allBooks.size()));
            const Book& book = dc->allBooks[b];
            if (book.chapters.isEmpty())
                continue;
            const int c = int(rng_() % size_t(book.chapters.size()));
            dc->SetupCurrentChapterData(book.chapters[c].id, false);
            if (dc->currentChapterData.lessons.isEmpty())
                continue;
            dc->SetupNewGame(b, c, int(rng_() % size_t(dc->currentChapterData.lessons.size())));
            // A lesson of too few words (a dynamic lesson early on) starts no round: another one.
            if (screens_.ActiveScreenName() == screens::game)
                break;
        }
        if (screens_.ActiveScreenName() != screens::game) {
            std::fprintf(stderr, "bench_window: no lesson that starts a round was found\n");
            QCoreApplication::exit(1);
            return;
        }
        started_.start();
        Every(5, [this] {
            auto* game = qobject_cast<GameController*>(screens_.controller(QStringLiteral("GameController")));
            if (screens_.ActiveScreenName() != screens::game || !game)
                return true;
            if (played_ == rounds_) {
                QObject::connect(window_, &QQuickWindow::frameSwapped, window_, [this] {
                    if (roundShown_)
                        return;
                    roundShown_ = true;
                    Say("round-shown ms=%.1f\n", double(started_.nsecsElapsed()) / 1e6);
                    QTimer::singleShot(int(stay_ * 1000), QCoreApplication::instance(), &QCoreApplication::quit);
                });
                window_->update();
                return false;
            }
            PlayRound(game);
            return false;
        });
    }

    void PlayRound(GameController* game)
    {
        QPointer<GameController> g(game);
        auto ticks = std::make_shared<int>(0);
        Every(20, [this, g, ticks] {
            if (!g)
                return false;
            // A round that does not end within a minute (a dialogue waits for a choice the script
            // does not make, such as the hearts running out) is left for the menu.
            if (g->IsRoundEnded() || ++*ticks > 3000) {
                QTimer::singleShot(4000, QCoreApplication::instance(), [this] {
                    screens_.LoadScreen(screens::menu);
                    auto waited = std::make_shared<int>(0);
                    Every(5, [this, waited] {
                        const DatabaseManager* db = DatabaseManager::Instance();
                        if (++*waited > 6000) {
                            std::fprintf(stderr, "bench_window: the menu did not come back\n");
                            QCoreApplication::exit(1);
                            return false;
                        }
                        if (screens_.ActiveScreenName() != screens::menu || !db)
                            return true;
                        ++played_;
                        NextRound();
                        return false;
                    });
                });
                return false;
            }
            if (!g->IsPausedBetweenWords()) {
                const QList<AnswerButton*> buttons = g->AnswerButtonsList();
                if (!buttons.isEmpty())
                    buttons[int(rng_() % size_t(buttons.size()))]->ButtonReference()->Click();
            } else {
                g->ShowNextWordButton()->Click();
            }
            return true;
        });
    }

    ScreenManager& screens_;
    QQuickWindow* window_;
    int rounds_;
    double stay_;
    int played_ = 0;
    bool menuShown_ = false;
    bool roundShown_ = false;
    QElapsedTimer loaded_, started_;
    std::mt19937 rng_{10};
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QString data;
    int rounds = 0;
    double stay = 0.0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--data-dir") == 0)
            data = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[++i]);
        else if (qstrcmp(argv[i], "--stay") == 0)
            stay = std::atof(argv[++i]);
    }
    if (data.isEmpty()) {
        std::fprintf(stderr, "usage: bench_window --data-dir DIR [--rounds N] [--stay SECONDS]\n");
        return 2;
    }
    Log::SetStderrEnabled(false);
    Files::SetDataPath(data);
    Files::CreateDir(data);
    Log::SetFile(Files::Join(data, QStringLiteral("genuvo.log")));
    QGuiApplication app(argc, argv);
    AppFonts::Load(Files::Join(Files::PackagedDataPath(), QStringLiteral("fonts")));

    ScreenManager screens;
    WindowMetrics metrics;
    RegisterScreens(screens);
    const QScreen* display = QGuiApplication::primaryScreen();
    FrameDriver frames(Engine::Current(), display ? display->refreshRate() : 60.0);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Genuvo/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    frames.Start();
    LoadFirstScreen(screens);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    Script script(screens, window, rounds, stay);
    script.Begin(sinceStart);
    const int status = app.exec();
    frames.Stop();
    if (QObject* view = window->findChild<QObject*>(QStringLiteral("screenView")))
        view->setProperty("source", QUrl());
    window->hide();
    Engine::Current().DestroyAllObjects();
    return status;
}
