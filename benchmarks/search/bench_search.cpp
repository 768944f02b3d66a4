// One keystroke in the dictionary search over the shipped dictionary: from the typed text to the
// result rows ready to draw (phrase filter, query, the statistics of the found words with
// "wordStats" on over 70,000 answered words, the list's item data, and a screenful of 12 cells
// bound as the view binds them). Phrases of 1, 2, 3 and 4 letters and whole words, many of each,
// with the median and the worst case per class:
//
//   keystroke (index)     the search as the app runs it, with the in-memory lemma index
//   keystroke (database)  the same keystroke answered by the content reader's two LIKE passes
//   floor                 a plain indexed prefix query on a copy of the same file (a B-tree index
//                         on lemma, "lemma >= p AND lemma < p+U+FFFF", 51 rows, its kept connection),
//                         i.e. what one indexed SQLite read costs on this machine right now
//
// The shipped content database is taken from GENUVO_CONTENT_DB, else from the build tree's
// share/genuvo/my_database.sqlite.
//
// With --table: per class of phrase, a keystroke with the index and the floor query in turn (one
// row each for scripts/bench).
#include "content/databasemanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/sqlite.h"
#include "progress/statisticsmanager.h"
#include "records/article.h"
#include "search/searchdialogues.h"
#include "search/wordsearchindex.h"
#include "settings/playerprefsservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "../pairs.h"
#include <sqlite3.h>

#include <algorithm>
#include <malloc.h>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <random>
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

const char* kClassNames[] = {"", "1 letter", "2 letters", "3 letters", "4 letters", "whole words"};

const std::vector<QString>& Phrases(int cls)
{
    static const std::vector<QString> one = {"a", "b", "e", "h", "k", "m", "s", "t", "z", "ä", "ö", "ü", "q", "x", "y", "ß", "é", "j"};
    static const std::vector<QString> two = {"ha", "er", "en", "sc", "ba", "üb", "st", "ei", "qu", "xy", "zz", "ob", "ra", "ti", "äu", "ßb", "yq", "jx"};
    static const std::vector<QString> three = {"hau", "sch", "ung", "zei", "str", "übe", "ärg", "qua", "xyl", "zzz", "eit", "ken", "ßen", "yqx", "bah", "lic"};
    static const std::vector<QString> four = {"haus", "keit", "stra", "über", "tion", "ärge", "wald", "kind",
                                              "bahn", "zzzz", "xyzq", "schu", "ober", "lung", "baum", "zeit"};
    static const std::vector<QString> words = {"Zeitung", "Haus", "Straße", "Bahnhof", "Kindergarten", "Übung",
                                               "Wald", "Zeitschrift", "Donaudampfschifffahrt", "Rotes Kreuz",
                                               "Qualität", "Ärger", "Xylophon", "Baum", "Meinung", "Mädchen"};
    switch (cls) {
    case 1: return one;
    case 2: return two;
    case 3: return three;
    case 4: return four;
    default: return words;
    }
}

struct Env {
    QTemporaryDir dir;
    MemoryPreferenceStore prefStore;
    ScopedPreferenceStore usePrefs{&prefStore};
    Engine engine;
    SteppedDriver frames{engine, 0.016};
    PlayerPrefsService* prefs = nullptr;
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    WordSearchDialogues* withIndex = nullptr;
    WordSearchDialogues* withDatabase = nullptr;
    QString floorCopy;
    std::shared_ptr<const WordSearchIndex> index;

    Env()
    {
        Log::SetStderrEnabled(false);
        Log::SetOutputEnabled(false);
        Files::SetDataPath(dir.path());
        Files::CreateDir(Files::Join(dir.path(), QStringLiteral("data")));
        prefs = new PlayerPrefsService();
        prefs->SetWordStats(true);
        (new ArticleHandler())->DontDestroyOnLoad();
        db = new DatabaseManager();
        db->SetActive(false); // only the reader; its loading sequence does not run
        db->connectionString = sql::ConnectionStringFor(ShippedDatabase());
        stats = new StatisticsManager();
        stats->StartRoutine(stats->InitAllTables());
        frames.Step(6);
        FillWordStats(70000);

        WordSearchDialoguesCollaborators c;
        c.db = db;
        c.stats = stats;
        c.prefs = prefs;
        withIndex = new WordSearchDialogues(nullptr, c);
        withIndex->Search()->LoadIndexNow();
        index = WordSearchIndex::Load(db->connectionString);
        c.loadSearchIndex = false;
        withDatabase = new WordSearchDialogues(nullptr, c);
        for (WordSearchDialogues* d : {withIndex, withDatabase})
            d->ToggleWordSearchDialogue(0);
        frames.Step(30); // past the fade

        floorCopy = Files::Join(dir.path(), QStringLiteral("floor.sqlite"));
        QFile::copy(ShippedDatabase(), floorCopy);
        QFile::setPermissions(floorCopy, QFile::ReadOwner | QFile::WriteOwner);
        sql::Connection f(sql::ConnectionStringFor(floorCopy));
        f.Execute(QStringLiteral("CREATE INDEX lemma_plain ON dictionary(lemma)"));
    }

    void FillWordStats(int rows)
    {
        sql::Connection c(stats->connectionString);
        c.Execute(QStringLiteral("DELETE FROM stats_words"));
        c.Execute(QStringLiteral("BEGIN"));
        std::mt19937 rng(7);
        sql::Statement ins(c, QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (?1, ?2, ?3, ?4)"));
        for (int i = 0; i < rows; ++i) {
            const int r = int(rng() % 6), w = int(rng() % 6);
            sqlite3_reset(ins.Handle());
            ins.BindInt(1, i * 2);
            ins.BindInt(2, r);
            ins.BindInt(3, w);
            ins.BindInt(4, r - w);
            ins.Run();
        }
        c.Execute(QStringLiteral("COMMIT"));
    }
};

Env& E()
{
    static Env env;
    return env;
}

// What the view does after the list was reset: a screenful of cells bound to the first rows.
size_t BindScreenful(WordSearchManager_reuse* search, std::vector<QObject*>& cells)
{
    WordSearchResultList* list = search->ResultList();
    while (cells.size() < 12)
        cells.push_back(list->AcquireCell());
    const int rows = std::min<int>(12, int(list->Items().size()));
    for (int r = 0; r < rows; ++r)
        list->BindCell(cells[size_t(r)], r);
    return size_t(rows);
}

int64_t PlainIndexedPrefix(const QString& path, const QString& phrase)
{
    sql::Connection c(sql::ConnectionStringFor(path));
    sql::Statement s(c, QStringLiteral("SELECT id, lemma, genus FROM dictionary WHERE lemma >= ?1 AND lemma < ?2 LIMIT 51"));
    // Lemmas are capitalised and the plain index compares bytes: "haus" asks for "Haus".
    const QString p = phrase.left(1).toUpper() + phrase.mid(1);
    s.BindText(1, p);
    s.BindText(2, p + QChar(0xFFFF));
    int64_t n = 0;
    while (s.Step())
        n += s.GetInt32(0) >= 0 ? 1 : 0;
    return n;
}

// way: 0 keystroke with the index, 1 keystroke through the reader, 2 the floor query, 3 the
// index's query alone (the keystroke's share that is the search itself).
void BM_Keystroke(benchmark::State& state)
{
    Env& e = E();
    const int cls = int(state.range(0));
    const int way = int(state.range(1));
    WordSearchManager_reuse* search = way == 0 ? e.withIndex->Search() : e.withDatabase->Search();
    std::vector<QObject*> cells;
    std::vector<double> ms;
    size_t rows = 0;
    for (auto _ : state) {
        for (const QString& p : Phrases(cls)) {
            // A different text before, so every keystroke really searches.
            if (way < 2)
                search->InputField()->SetTextWithoutNotify(QString());
            const auto t0 = std::chrono::steady_clock::now();
            if (way < 2) {
                search->InputField()->SetTextFromUser(p);
                rows += size_t(search->ResultCount());
                BindScreenful(search, cells);
            } else if (way == 3) {
                rows += size_t(e.index->Search(p, 51).size());
            } else {
                rows += size_t(PlainIndexedPrefix(e.floorCopy, p));
            }
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    for (QObject* cell : cells)
        search->ResultList()->ReleaseCell(cell);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["rows_per_search"] = double(rows) / double(ms.size());
    static const char* ways[] = {"keystroke (index)", "keystroke (database)", "floor: indexed prefix query",
                                 "index query alone"};
    state.SetLabel(std::string(kClassNames[cls]) + ", " + ways[way]);
}
// The table rows: per class of phrase, a keystroke with the index and the floor query in turn,
// each phrase of the class in rotation.
int Table()
{
    Env& e = E();
    WordSearchManager_reuse* search = e.withIndex->Search();
    if (!search->IndexReady())
        return 1;
    std::vector<QObject*> cells;
    for (int cls = 1; cls <= 5; ++cls) {
        const std::vector<QString>& phrases = Phrases(cls);
        size_t a = 0, b = 0;
        const gv::bench::Pair p = gv::bench::MeasurePairs(
            20 * int(phrases.size()),
            [&] {
                const QString& phrase = phrases[a++ % phrases.size()];
                search->InputField()->SetTextWithoutNotify(QString());
                search->InputField()->SetTextFromUser(phrase);
                BindScreenful(search, cells);
            },
            [&] { benchmark::DoNotOptimize(PlainIndexedPrefix(e.floorCopy, phrases[b++ % phrases.size()])); });
        gv::bench::PrintRow(std::string("search keystroke, ") + kClassNames[cls], p, "indexed prefix query",
                            "median <= 2 ms");
    }
    for (QObject* cell : cells)
        search->ResultList()->ReleaseCell(cell);
    return 0;
}

BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {2, 0, 3, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

// The allocator's memory in use (every arena), for the index's own cost.
static std::size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(ShippedDatabase())) {
        std::fprintf(stderr, "no content database at %s (build genuvo_content_db)\n", qPrintable(ShippedDatabase()));
        return 1;
    }
    {
        const bool ready = E().withIndex->Search()->IndexReady();
        const std::size_t inUseBefore = HeapInUse();
        const auto t1 = std::chrono::steady_clock::now();
        auto index = WordSearchIndex::Load(E().db->connectionString);
        const double load = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        const std::size_t inUseAfter = HeapInUse();
        std::printf("search index: %d lemmas, %.1f MiB in its buffers, heap in use %+.1f MiB, loaded in %.0f ms "
                    "(on a background thread in the app, when the search first opens)%s\n",
                    index->Size(), double(index->Bytes()) / 1048576.0,
                    (double(inUseAfter) - double(inUseBefore)) / 1048576.0, load, ready ? "" : " NOT READY");
        std::printf("targets per keystroke with the index: median <= 2 ms, worst <= 8 ms\n");
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--table") == 0)
            return Table();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
