// Long play in fast-forward: the app headless as composed for the window (its four screens, the
// shipped content, a temporary data folder), frames stepped by hand, playing round after round
// with random answers: a random lesson from the menu, every word answered, the round-over screen
// until its bar and crown are through, back to the menu. Ten hours of play are about 20,000
// rounds.
//
//   genuvo_longplay [--rounds N] [--data DIR] [--every N]
//
// Prints a line every --every rounds (default 500) and a summary:
//   - resident memory (VmRSS) after the first 1,000 rounds and at the end, and the growth between
//     them (goal: at most 10 %);
//   - the live engine objects and waiting routines each time the menu is back: the largest count
//     of the later rounds is no larger than that of the early ones (nothing a round made outlives
//     its screen);
//   - the size of the log file against its cap (256 KiB, trimmed to its newer half beyond that).
// The data folder defaults to a fresh folder under /dev/shm when it exists: every answer is a
// durable write, and this run is about memory and lifetimes, not the disk.
// Exit status 0 when all rounds were played and the three goals hold, 1 otherwise.
#include "app/composition.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/screens.h"
#include "progress/statisticsmanager.h"
#include "quiz/gamecontroller.h"
#include "scriptedlearner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

using namespace gv;

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "RssAnon", "RssFile"), -1 when absent.
long StatusKib(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

long RssKib() { return StatusKib("VmRSS"); }

constexpr qint64 kLogCapBytes = 256 * 1024;

// The scripted learner with random answers: any of the three buttons, one or two frames after
// each tap and each press of the next-word button.
struct Player {
    ScreenManager& screens;
    SteppedDriver& frames;
    test::ScriptedLearner learner;
    long answers = 0; // answer taps the round took

    Player(ScreenManager& s, SteppedDriver& f, std::uint64_t seed) : screens(s), frames(f), learner(s, f, seed) {}

    bool ReachMenu() { return learner.ReachMenu(); }

    // One round of a random lesson with random answers; true when the menu is back afterwards.
    bool PlayRound()
    {
        std::mt19937_64& rng = learner.rng;
        const test::ScriptedLearner::RoundScript script{
            .pick = [&](const Word&, int buttons) { return int(rng() % size_t(buttons)); },
            .answered = [this](const Word&) { ++answers; },
            .framesAfterAnswer = [&] { return 1 + int(rng() % 2); },
            .framesAfterNext = [&] { return 1 + int(rng() % 2); },
        };
        if (!learner.AnswerRound(learner.StartRandomRound(), script))
            return false;
        frames.StepSeconds(4.0); // the round-over screen: its bar fills, the crown is written
        screens.LoadScreen(screens::menu);
        return learner.StepUntil([this] { return learner.AtMenu(); }, 600);
    }
};

struct Range {
    std::size_t last = 0, max = 0;
    void Add(std::size_t v)
    {
        last = v;
        max = std::max(max, v);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int rounds = 20000;
    int every = 500;
    QString data;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else if (args[i] == QLatin1String("--every") && i + 1 < args.size())
            every = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--data") && i + 1 < args.size())
            data = args[++i];
        else {
            std::fprintf(stderr, "usage: genuvo_longplay [--rounds N] [--data DIR] [--every N]\n");
            return 2;
        }
    }
    std::unique_ptr<QTemporaryDir> temporary;
    if (data.isEmpty()) {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/genuvo-longplay-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/genuvo-longplay-XXXXXX");
        temporary = std::make_unique<QTemporaryDir>(base);
        data = temporary->path();
    }
    Log::SetStderrEnabled(false);
    Files::SetDataPath(data);
    Files::CreateDir(data);
    const QString logFile = Files::Join(data, QStringLiteral("genuvo.log"));
    Log::SetFile(logFile);
    RecordingAudio sound; // no sound device needed (emptied after every round)
    ScopedAudio useSound(&sound);

    Engine engine;
    SteppedDriver frames(engine, 1.0 / 30.0); // fast-forward: a frame of 33 ms of play each
    ScreenManager screens;
    RegisterScreens(screens);
    Player player(screens, frames, 20000);
    if (!player.ReachMenu()) {
        std::fprintf(stderr, "the menu was not reached\n");
        return 1;
    }
    std::printf("long play: %d rounds, data folder %s\n", rounds, qPrintable(data));
    QElapsedTimer clock;
    clock.start();
    const int baselineRound = std::min(1000, std::max(1, rounds / 10));
    long rssBaseline = -1, rssEnd = -1, rssMax = 0;
    Range objects, routines, objectsLater, routinesLater; // rounds 10..baseline, after it
    qint64 logMax = 0;
    int played = 0;
    for (int r = 1; r <= rounds; ++r) {
        if (!player.PlayRound()) {
            std::fprintf(stderr, "round %d could not be played\n", r);
            break;
        }
        played = r;
        sound.Clear(); // the double keeps every sound played; the app's audio keeps none
        const std::size_t live = engine.Objects().size();
        const std::size_t waiting = engine.WaitingRoutineCount();
        // The first rounds create what lives for the app's life; the menu's own objects depend on
        // the level it opens, so the check is that no later round needs more than the early ones.
        if (r >= std::min(10, baselineRound) && r <= baselineRound) {
            objects.Add(live);
            routines.Add(waiting);
        } else if (r > baselineRound) {
            objectsLater.Add(live);
            routinesLater.Add(waiting);
        }
        logMax = std::max(logMax, QFileInfo(logFile).size());
        const long rss = RssKib();
        if (r == baselineRound)
            rssBaseline = rss;
        if (r >= baselineRound)
            rssMax = std::max(rssMax, rss);
        rssEnd = rss;
        if (r % every == 0 || r == rounds) {
            // The allocator's view: memory in use by the program against what it holds from the system.
            const struct mallinfo2 heap = mallinfo2();
            std::printf("round %6d  rss %6ld KiB (anonymous %6ld, files %6ld; heap in use %6zu of %6zu)  objects at the menu %5zu  "
                        "routines waiting %3zu  log %6lld bytes  %.0f s\n",
                        r, rss, StatusKib("RssAnon"), StatusKib("RssFile"), (heap.uordblks + heap.hblkhd) / 1024,
                        (heap.arena + heap.hblkhd) / 1024, live, waiting, static_cast<long long>(QFileInfo(logFile).size()),
                        double(clock.elapsed()) / 1000.0);
        }
        std::fflush(stdout);
    }
    const double growth = rssBaseline > 0 ? 100.0 * double(rssMax - rssBaseline) / double(rssBaseline) : 0.0;
    std::printf("\nrounds played: %d of %d in %.0f s\n", played, rounds, double(clock.elapsed()) / 1000.0);
    std::printf("resident memory after round %d: %ld KiB, at the end: %ld KiB, largest after it: %ld KiB, growth %.1f %% (goal <= 10 %%)\n",
                baselineRound, rssBaseline, rssEnd, rssMax, growth);
    const int earlyFrom = std::min(10, baselineRound);
    std::printf("answers taken: %ld; rounds with a crown in the statistics: %d\n", player.answers,
                StatisticsManager::Instance() ? StatisticsManager::Instance()->GetTotalGamesPlayed() : -1);
    std::printf("objects at the menu: largest %zu in rounds %d-%d, largest %zu after (last %zu)\n", objects.max, earlyFrom,
                baselineRound, objectsLater.max, objectsLater.last);
    std::printf("routines waiting at the menu: largest %zu in rounds %d-%d, largest %zu after (last %zu)\n", routines.max,
                earlyFrom, baselineRound, routinesLater.max, routinesLater.last);
    std::printf("log file: largest %lld bytes, cap %lld bytes (+ one line)\n", static_cast<long long>(logMax),
                static_cast<long long>(kLogCapBytes));
    const bool ok = played == rounds && growth <= 10.0 && objectsLater.max <= objects.max
                    && routinesLater.max <= routines.max && logMax <= kLogCapBytes + 4096;
    std::printf("%s\n", ok ? "all goals hold" : "GOALS NOT MET");
    return ok ? 0 : 1;
}
