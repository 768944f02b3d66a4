// The menu on the shipped curriculum (every book, chapter and lesson) for a learner who has
// answered every word of the dictionary (one stats_words row per word, about 125,000) and won a
// crown in every lesson:
//
//   MenuOpen_Controller     the menu's controller built and started (the book buttons with their
//                           crown fractions), as when "MenuScreen" loads after "Everything is
//                           done loading!"
//   MenuOpen_WithView       the same plus its QML view created and drawn once (offscreen, software),
//                           in the engine of an earlier view (counter first_view_ms: the first view
//                           of the process, which compiles the menu's QML)
//   LevelChange_IntoBookWithView  the same book opened with the view: entries made, laid out, drawn
//   LevelChange_IntoBook    the book with the most chapters opened: its chapter buttons with fractions
//   LevelChange_IntoChapter the chapter with the most lessons opened: its lessons with words and
//                           crowns and its hardest-words lesson over the statistics
//   RedrawWithView          the window drawn again with nothing changed: the floor of the view figures
//   EmptyFrame              one frame of the engine with the menu open, the floor of this run
//
//   build/X/bin/bench_menu [--benchmark_filter=...]
// A level change's work is done inside the call; the view then animates over 0.25 s.
#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "effects/vfx_container.h"
#include "menu/fullscreenfaderhelper.h"
#include "menu/menuscreencontroller.h"
#include "ownlessons/usermanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/sqlite.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"
#include "qmlharness.h"
#include "settings/playerprefsservice.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace gv;

namespace {

QString ShippedDb()
{
    const QString env = qEnvironmentVariable("GENUVO_CONTENT_DB");
    if (!env.isEmpty())
        return env;
    return QStringLiteral(GENUVO_BUILD_SHARE_DIR "/my_database.sqlite");
}

class Setup {
public:
    Setup() : usePrefs_(&prefs_)
    {
        Log::SetStderrEnabled(false);
        Log::SetOutputEnabled(false);
        Files::SetDataPath(dir_.path());
        QDir().mkpath(dir_.path() + QStringLiteral("/data"));
        const QString content = dir_.path() + QStringLiteral("/data/my_database.sqlite");
        if (!QFile::copy(ShippedDb(), content)) {
            std::fprintf(stderr, "content database not found: %s\n", qPrintable(ShippedDb()));
            std::exit(1);
        }
        QFile::setPermissions(content, QFile::ReadOwner | QFile::WriteOwner);

        prefs = new PlayerPrefsService();
        db = new DatabaseManager();
        db->SetActive(false); // reads only; no loading sequence
        db->connectionString = sql::ConnectionStringFor(content);
        stats = new StatisticsManager();
        experience = new StatisticsExperienceHelper();
        achievements = new AchievementManager();
        userLessons = new UserLessonManager();
        dc = new DataController();
        dc->dbManager = db;
        for (GameObject* o : std::initializer_list<GameObject*>{prefs, db, stats, experience, achievements, userLessons, dc})
            o->DontDestroyOnLoad();
        Run(db, db->GetWordCountInDatabase());
        Run(stats, stats->InitAllTables());
        Run(userLessons, userLessons->InitUserLessonDB());

        // Every word answered, every lesson crowned.
        sql::Connection c(stats->connectionString);
        c.Execute(QStringLiteral("BEGIN"));
        words = db->wordCountInDatabase;
        for (int w = 0; w < words; ++w)
            c.Execute(QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (%1, %2, %3, %4)")
                          .arg(w).arg(3 + w % 4).arg(w % 3).arg(3 + w % 4 - w % 3));
        for (const Book& b : db->GetBookData())
            for (const Chapter& ch : db->GetChaptersForBook(b.number))
                for (const Lesson& l : db->GetLessonForChapter(ch.id))
                    c.Execute(QStringLiteral("INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) VALUES (%1, 1, %2, %3)")
                                  .arg(l.id).arg(l.id % 3).arg(l.id % 2));
        c.Execute(QStringLiteral("COMMIT"));
        Run(dc, dc->LoadBooks());
        Run(dc, dc->LoadUserLessons());
        achievements->UpdateCrownStats();
        fader = new FullscreenFaderHelper();
        fader->DontDestroyOnLoad();
        vfx = new VFX_Container();
        vfx->DontDestroyOnLoad();
    }

    ~Setup()
    {
        engine_.DestroyAllObjects();
        engine_.FlushDestroyed();
    }

    void Run(GameObject* host, Routine routine)
    {
        RoutineHandle h = host->StartRoutine(std::move(routine));
        for (int i = 0; i < 100 && h.Running(); ++i)
            frames.Step();
    }

    MenuScreenController* OpenMenu()
    {
        MenuCollaborators c;
        c.dataController = dc;
        c.prefs = prefs;
        c.statistics = stats;
        c.experience = experience;
        c.achievements = achievements;
        c.userLessons = userLessons;
        c.fader = fader;
        c.vfx = vfx;
        auto* menu = new MenuScreenController(nullptr, c);
        frames.Step(); // Start: the book buttons
        return menu;
    }
    void CloseMenu(MenuScreenController* menu)
    {
        menu->Destroy();
        engine_.FlushDestroyed();
    }

    int BiggestBook() const
    {
        int best = 0;
        for (int i = 0; i < dc->allBooks.size(); ++i)
            if (dc->allBooks[i].chapters.size() > dc->allBooks[best].chapters.size())
                best = i;
        return best;
    }
    int BiggestChapter(int book) const
    {
        int best = 0;
        const auto& chapters = dc->allBooks[book].chapters;
        for (int i = 0; i < chapters.size(); ++i)
            if (chapters[i].lessons.size() > chapters[best].lessons.size())
                best = i;
        return best;
    }

private:
    QTemporaryDir dir_;
    MemoryPreferenceStore prefs_;
    ScopedPreferenceStore usePrefs_;
    Engine engine_;

public:
    SteppedDriver frames{engine_};
    PlayerPrefsService* prefs = nullptr;
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    StatisticsExperienceHelper* experience = nullptr;
    AchievementManager* achievements = nullptr;
    UserLessonManager* userLessons = nullptr;
    DataController* dc = nullptr;
    FullscreenFaderHelper* fader = nullptr;
    VFX_Container* vfx = nullptr;
    int words = 0;
};

Setup& Shared()
{
    static Setup s;
    return s;
}

void Curriculum(benchmark::State& state, const Setup& s)
{
    int chapters = 0, lessons = 0;
    for (const Book& b : s.dc->allBooks) {
        chapters += int(b.chapters.size());
        for (const Chapter& c : b.chapters)
            lessons += int(c.lessons.size());
    }
    state.counters["books"] = double(s.dc->allBooks.size());
    state.counters["chapters"] = chapters;
    state.counters["lessons"] = lessons;
    state.counters["word_rows"] = s.words;
}

void MenuOpen_Controller(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        MenuScreenController* menu = s.OpenMenu();
        state.PauseTiming();
        s.CloseMenu(menu);
        state.ResumeTiming();
    }
    Curriculum(state, s);
}

// One engine and window for the views, as in the app: the first view compiles the menu's QML
// (once per process; reported by main), every later menu screen reuses it.
struct ViewHost {
    ViewHost(MenuScreenController* menu) : harness(QSize(1280, 800))
    {
        QElapsedTimer t;
        t.start();
        harness.Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(menu)}});
        harness.Grab();
        firstMs = double(t.nsecsElapsed()) / 1e6;
        component = std::make_unique<QQmlComponent>(&harness.Engine(), QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")));
    }
    // A view of `menu` shown in the window, drawn once.
    QQuickItem* Show(MenuScreenController* menu)
    {
        auto* item = qobject_cast<QQuickItem*>(component->createWithInitialProperties({{"menu", QVariant::fromValue(menu)}}));
        if (!item)
            return nullptr;
        item->setParentItem(harness.Window()->contentItem());
        item->setSize(QSizeF(harness.Window()->size()));
        benchmark::DoNotOptimize(harness.Window()->grabWindow());
        return item;
    }
    test::QmlHarness harness;
    std::unique_ptr<QQmlComponent> component;
    double firstMs = 0;
};

double g_firstViewMs = 0;

void MenuOpen_WithView(benchmark::State& state)
{
    Setup& s = Shared();
    MenuScreenController* first = s.OpenMenu();
    ViewHost host(first);
    g_firstViewMs = host.firstMs;
    for (auto _ : state) {
        MenuScreenController* menu = s.OpenMenu();
        QQuickItem* view = host.Show(menu);
        state.PauseTiming();
        if (!view)
            state.SkipWithError("view not created");
        delete view;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.CloseMenu(menu);
        state.ResumeTiming();
    }
    if (!host.harness.Warnings().isEmpty())
        state.SkipWithError(qPrintable(host.harness.WarningsText()));
    state.counters["first_view_ms"] = host.firstMs;
    Curriculum(state, s);
}

// A level change with the view: the controller's work, the view's new entries laid out and drawn.
void LevelChange_IntoBookWithView(benchmark::State& state)
{
    Setup& s = Shared();
    MenuScreenController* menu = s.OpenMenu();
    ViewHost host(menu);
    const int book = s.BiggestBook();
    const int other = book == 0 ? 1 : 0;
    for (auto _ : state) {
        menu->TraverseHierarchy(QStringLiteral("down"), book);
        benchmark::DoNotOptimize(host.harness.Window()->grabWindow());
        state.PauseTiming();
        menu->TraverseHierarchy(QStringLiteral("up"), -1);
        menu->TraverseHierarchy(QStringLiteral("down"), other);
        menu->TraverseHierarchy(QStringLiteral("up"), -1);
        s.frames.Step();
        host.harness.Grab();
        state.ResumeTiming();
    }
    state.counters["chapters"] = double(s.dc->allBooks[book].chapters.size());
    host.harness.ClearWarnings();
    s.CloseMenu(menu);
}

// The floor of the view measurements: the same window drawn again with nothing changed.
void RedrawWithView(benchmark::State& state)
{
    Setup& s = Shared();
    MenuScreenController* menu = s.OpenMenu();
    ViewHost host(menu);
    for (auto _ : state)
        benchmark::DoNotOptimize(host.harness.Window()->grabWindow());
    s.CloseMenu(menu);
}

void LevelChange_IntoBook(benchmark::State& state)
{
    Setup& s = Shared();
    MenuScreenController* menu = s.OpenMenu();
    const int book = s.BiggestBook();
    const int other = book == 0 ? 1 : 0;
    for (auto _ : state) {
        menu->TraverseHierarchy(QStringLiteral("down"), book);   // a different book: built anew
        state.PauseTiming();
        menu->TraverseHierarchy(QStringLiteral("up"), -1);
        menu->TraverseHierarchy(QStringLiteral("down"), other);
        menu->TraverseHierarchy(QStringLiteral("up"), -1);
        s.frames.Step();
        state.ResumeTiming();
    }
    state.counters["chapters"] = double(menu->ChapterButtons().size() ? s.dc->allBooks[book].chapters.size() : 0);
    s.CloseMenu(menu);
}

void LevelChange_IntoChapter(benchmark::State& state)
{
    Setup& s = Shared();
    MenuScreenController* menu = s.OpenMenu();
    const int book = s.BiggestBook();
    const int chapter = s.BiggestChapter(book);
    const int other = chapter == 0 ? 1 : 0;
    menu->TraverseHierarchy(QStringLiteral("down"), book);
    for (auto _ : state) {
        menu->TraverseHierarchy(QStringLiteral("down"), chapter);
        state.PauseTiming();
        state.counters["lessons"] = double(menu->LessonButtons().size());
        menu->TraverseHierarchy(QStringLiteral("up"), -1);
        menu->TraverseHierarchy(QStringLiteral("down"), other);
        menu->TraverseHierarchy(QStringLiteral("up"), -1);
        s.frames.Step();
        state.ResumeTiming();
    }
    s.CloseMenu(menu);
}

void EmptyFrame(benchmark::State& state)
{
    Setup& s = Shared();
    MenuScreenController* menu = s.OpenMenu();
    for (auto _ : state)
        s.frames.Step();
    s.CloseMenu(menu);
}

BENCHMARK(MenuOpen_Controller)->Unit(benchmark::kMillisecond);
BENCHMARK(MenuOpen_WithView)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LevelChange_IntoBookWithView)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RedrawWithView)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LevelChange_IntoBook)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelChange_IntoChapter)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Menu on the shipped curriculum; a frame at 60 Hz is 16.7 ms, the target for opening is 100 ms.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
