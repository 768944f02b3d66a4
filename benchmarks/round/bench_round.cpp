// Round benchmark: one answer tap in a quiz round, from the answer button's click through
// AnswerButtonClicked to the filled word card (the answer recorded in my_stats.sqlite with 70,000
// rows in stats_words, the learnt-words count and the preference file when it rises, the suffix
// colouring, the card's rows and the word's statistics with "wordStats" on), over the words of the
// shipped dictionary.
//
// Printed next to floors measured in the same run: the store part alone (StatsWordUpdate +
// StatsGetTotalWordsLearnt, what every answer must write) and an empty frame of the round.
// The target for the tap is a median of 2 ms or less.
//
// The shipped content database is taken from GENUVO_CONTENT_DB, else from the build tree's
// share/genuvo/my_database.sqlite.
#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "effects/vfx_container.h"
#include "menu/fullscreenfaderhelper.h"
#include "platform/audio.h"
#include "platform/chance.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/sqlite.h"
#include "progress/statisticsmanager.h"
#include "quiz/audiomanager.h"
#include "quiz/gamecontroller.h"
#include "records/article.h"
#include "settings/playerprefsservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <time.h>
#include <vector>

using namespace gv;

namespace {

QString ShippedDatabase()
{
    const QByteArray env = qgetenv("GENUVO_CONTENT_DB");
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    return QStringLiteral(GENUVO_BUILD_SHARE_DIR) + QStringLiteral("/my_database.sqlite");
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// CPU time of this thread in milliseconds (wall time includes waiting for the disk's sync).
double CpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
double lastCpuMs = 0.0;

struct Env {
    QTemporaryDir dir;
    // The preference file as the app keeps it (a right answer that raises "wordsLearnt" saves it).
    FilePreferenceStore store{dir.path() + QStringLiteral("/preferences.json")};
    ScopedPreferenceStore useStore{&store};
    RecordingAudio sound;
    ScopedAudio useSound{&sound};
    Engine engine;
    SteppedDriver frames{engine, 1.0 / 60.0};
    PlayerPrefsService* prefs = nullptr;
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    DataController* dc = nullptr;
    AudioManager* audio = nullptr;
    GameController* game = nullptr;
    std::mt19937 rng{17};

    Env()
    {
        Log::SetStderrEnabled(false);
        Log::SetOutputEnabled(false);
        Files::SetDataPath(dir.path());
        Files::CreateDir(Files::Join(dir.path(), QStringLiteral("data")));
        prefs = new PlayerPrefsService();
        prefs->SetTutorialGameDone(true);
        prefs->SetWordStats(true);
        prefs->SetTovik(false);
        db = new DatabaseManager();
        db->SetActive(false); // the reader only; its loading sequence does not run
        db->connectionString = sql::ConnectionStringFor(ShippedDatabase());
        stats = new StatisticsManager();
        stats->StartRoutine(stats->InitAllTables());
        dc = new DataController();
        dc->dbManager = db;
        new ArticleHandler();
        audio = new AudioManager(nullptr, prefs);
        for (GameObject* o : engine.Objects())
            o->DontDestroyOnLoad();
        frames.Step(6);
        FillWordStats(70000);
    }

    void FillWordStats(int rows)
    {
        sql::Connection c(stats->connectionString);
        c.Execute(QStringLiteral("DELETE FROM stats_words"));
        c.Execute(QStringLiteral("BEGIN"));
        sql::Statement ins(c, QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (?1, ?2, ?3, ?4)"));
        for (int i = 0; i < rows; ++i) {
            const int r = int(rng() % 6), w = int(rng() % 6);
            sqlite3_reset(ins.Handle());
            ins.BindInt(1, i);
            ins.BindInt(2, r);
            ins.BindInt(3, w);
            ins.BindInt(4, r - w);
            ins.Run();
        }
        c.Execute(QStringLiteral("COMMIT"));
    }

    // A fresh round of 40 dictionary words and its first word asked.
    void NewRound()
    {
        if (game) {
            for (GameObject* o : engine.Objects())
                if (!o->SurvivesScreenChanges())
                    o->Destroy();
            engine.FlushDestroyed();
        }
        QList<int32_t> ids;
        for (int i = 0; i < 40; ++i)
            ids << int32_t(rng() % 70000);
        dc->SetupRoundData(QStringLiteral("A1"), QStringLiteral("Alltag"), QStringLiteral("Lektion"), 1, ids);
        // As the app's "Game" screen builds it: with its dimmer and effect container.
        auto* fader = new FullscreenFaderHelper();
        auto* vfx = new VFX_Container();
        game = new GameController(nullptr, GameCollaborators{dc, stats, prefs, audio, fader, vfx});
        frames.Step();
    }

    // The next word asked (a new round when this one is through).
    void Ask()
    {
        if (!game || game->isRoundEnded || !game->isRoundActive)
            NewRound();
        else if (game->isPausedBetweenWords)
            game->ShowNextWordButton()->Click();
        frames.Step();
    }

    // One tap on the right button, in milliseconds; the card is filled when it returns.
    double Tap()
    {
        Ask();
        ButtonElement* button = game->articleButtons[std::clamp(game->currentWord.genus, 0, 2)]->ButtonReference();
        const double c0 = CpuMs();
        const auto t0 = Clock::now();
        button->Click();
        const auto t1 = Clock::now();
        lastCpuMs = CpuMs() - c0;
        if (!game->isPausedBetweenWords || game->Card()->WordStatsTextRight()->Text().isEmpty())
            std::fprintf(stderr, "the tap did not open the card\n");
        return Ms(t0, t1);
    }

    double StorePart()
    {
        const int word = int(rng() % 80000);
        const double c0 = CpuMs();
        const auto t0 = Clock::now();
        stats->StatsWordUpdate(word, true);
        benchmark::DoNotOptimize(stats->StatsGetTotalWordsLearnt());
        const auto t1 = Clock::now();
        lastCpuMs = CpuMs() - c0;
        return Ms(t0, t1);
    }

    double EmptyFrame()
    {
        const auto t0 = Clock::now();
        frames.Step();
        return Ms(t0, Clock::now());
    }
};

Env& E()
{
    static Env env;
    return env;
}

void Measured(benchmark::State& state, double (Env::*one)())
{
    Env& e = E();
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = (e.*one)();
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}

void BM_AnswerTapToFilledCard(benchmark::State& state) { Measured(state, &Env::Tap); }
BENCHMARK(BM_AnswerTapToFilledCard)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FloorStorePartOfAnAnswer(benchmark::State& state) { Measured(state, &Env::StorePart); }
BENCHMARK(BM_FloorStorePartOfAnAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FloorEmptyFrame(benchmark::State& state) { Measured(state, &Env::EmptyFrame); }
BENCHMARK(BM_FloorEmptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(ShippedDatabase())) {
        std::fprintf(stderr, "no content database at %s (build genuvo_content_db)\n", qPrintable(ShippedDatabase()));
        return 1;
    }
    // --only-taps=N / --only-store=N: just N taps (or N store parts) after the set-up, nothing
    // printed; for counting system calls per answer from outside, e.g.
    //   strace -f -c -e trace=fsync,fdatasync bench_round --only-taps=200   (minus --only-taps=0)
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        const bool taps = a.startsWith("--only-taps="), storeOnly = a.startsWith("--only-store=");
        if (taps || storeOnly) {
            const int n = a.mid(a.indexOf('=') + 1).toInt();
            Env& e = E();
            for (int k = 0; k < n; ++k)
                benchmark::DoNotOptimize(taps ? e.Tap() : e.StorePart());
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The summary: 500 taps, each next to the two floors, interleaved so they see the same machine.
    Env& e = E();
    std::vector<double> taps, tapsCpu, store, storeCpu, frame;
    for (int i = 0; i < 500; ++i) {
        taps.push_back(e.Tap());
        tapsCpu.push_back(lastCpuMs);
        store.push_back(e.StorePart());
        storeCpu.push_back(lastCpuMs);
        frame.push_back(e.EmptyFrame());
    }
    std::printf("\n500 samples each, interleaved; wall time (CPU time of the thread)\n");
    std::printf("answer tap to filled card (70,000 word statistics): median %.3f ms (%.3f ms CPU), target <= 2 ms\n",
                Median(taps), Median(tapsCpu));
    std::printf("floor, store part alone (StatsWordUpdate + learnt-words count): median %.3f ms (%.3f ms CPU)\n",
                Median(store), Median(storeCpu));
    std::printf("floor, empty frame of the round: median %.3f ms\n", Median(frame));
    return 0;
}
