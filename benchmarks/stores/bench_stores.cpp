// Store benchmarks:
//  - the lesson statistics of a whole curriculum: one query per lesson against one statement for all;
//  - one answer in a round (StatsWordUpdate + StatsGetTotalWordsLearnt) with 70,000 rows in stats_words,
//    with the kept learnt-words count next to the same answer with a full COUNT over the rows (the
//    way every answer counted before the count was kept);
//  - WordSearchByPhrase over the whole shipped dictionary for 1-, 2- and 4-letter phrases
//    (median and worst case per length), and over a dictionary of 72,320 generated entries.
//
//  - the menu's top bar (today's words and the streak) from an answer log of 70,000 answers: the
//    whole log read and computed (as before) against the rows of the days the figures need.
//
// With --top-bar: those two against their floor, 100 pairs each, for a learner whose streak is
// eight days and one who reached the goal on every one of 350 days. The floor is the least any reading
// of the top bar does: a new connection and today's words in one indexed query.
//
// With --table: one answer against its floor, 300 pairs in turn (one row for scripts/bench). The
// floor is the same durable write with SQLite alone: one connection kept open, its statements
// prepared once, the same look-up, update or insert in one BEGIN IMMEDIATE ... COMMIT on a copy of
// the same file with the same journal and sync settings, and the learnt-words count kept in memory.
//
// The shipped content database is taken from GENUVO_CONTENT_DB, else from the build tree's
// share/genuvo/my_database.sqlite.
#include "content/databasemanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/clock.h"
#include "platform/sqlite.h"
#include "progress/answerlog.h"
#include "progress/progressfigures.h"
#include "progress/statisticsmanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "../pairs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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

struct Env {
    QTemporaryDir dir;
    Engine engine;
    SteppedDriver frames{engine, 0.016};
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    QList<int32_t> lessonIds;
    QString generatedDictionary;

    Env()
    {
        Log::SetStderrEnabled(false);
        Log::SetOutputEnabled(false);
        Files::SetDataPath(dir.path());
        Files::CreateDir(Files::Join(dir.path(), QStringLiteral("data")));
        db = new DatabaseManager();
        db->SetActive(false); // only the reader and the flags; its loading sequence does not run
        db->connectionString = sql::ConnectionStringFor(ShippedDatabase());
        stats = new StatisticsManager();
        stats->StartRoutine(stats->InitAllTables());
        frames.Step(6);
        // The shipped curriculum's lesson ids.
        for (const Book& b : db->GetBookData())
            for (const Chapter& c : db->GetChaptersForBook(b.number))
                for (const Lesson& l : db->GetLessonForChapter(c.id))
                    lessonIds << l.id;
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
            ins.BindInt(1, i);
            ins.BindInt(2, r);
            ins.BindInt(3, w);
            ins.BindInt(4, r - w);
            ins.Run();
        }
        c.Execute(QStringLiteral("COMMIT"));
    }

    // 70,000 answers over the 350 days up to now, 200 a day among 3,000 words, four in five right:
    // every day reaches a goal of 20, except the day `gapDaysAgo` days ago (none: no gap).
    void FillAnswerLog(int gapDaysAgo)
    {
        sql::Connection c(stats->connectionString);
        c.Execute(QStringLiteral("DELETE FROM answer_log"));
        c.Execute(QStringLiteral("BEGIN"));
        std::mt19937 rng(17);
        const QDateTime now = Clock::Get().LocalNow();
        const std::int64_t todayStart = Days::StartOf(now.date()).toMSecsSinceEpoch();
        const std::int64_t nowMs = now.toMSecsSinceEpoch();
        for (int day = 0; day < 350; ++day) {
            const std::int64_t from = todayStart - std::int64_t(day) * 24 * 3600 * 1000;
            const std::int64_t span = day == 0 ? std::max<std::int64_t>(1, nowMs - from) : 24 * 3600 * 1000;
            for (int i = 0; i < 200; ++i) {
                const bool right = day != gapDaysAgo && rng() % 5 != 0;
                AnswerLog::Append(c, {int32_t(rng() % 3000), from + std::int64_t(rng() % std::uint64_t(span)),
                                      int32_t(rng() % 3), right, 900, 106});
            }
        }
        c.Execute(QStringLiteral("COMMIT"));
    }

    void FillLessonStats()
    {
        int k = 0;
        for (int32_t id : lessonIds)
            if (k++ % 2 == 0)
                stats->StatsLessonUpdate(id, k % 3);
    }

    QString GeneratedDictionary()
    {
        if (!generatedDictionary.isEmpty())
            return generatedDictionary;
        generatedDictionary = Files::Join(dir.path(), QStringLiteral("generated.sqlite"));
        sql::Connection c(sql::ConnectionStringFor(generatedDictionary));
        QString create = QStringLiteral("CREATE TABLE dictionary (id INTEGER PRIMARY KEY, lemma TEXT, genus INTEGER");
        for (int i = 3; i < 36; ++i)
            create += QStringLiteral(", c%1 TEXT").arg(i);
        c.Execute(create + QStringLiteral(")"));
        c.Execute(QStringLiteral("BEGIN"));
        // Lemmas built from German-like syllables, in generation (not alphabetical) order, with
        // texts in the other columns of about the size of real entries.
        const char* syl[] = {"Haus", "ber", "ung", "keit", "Stra", "ße", "ärg", "Über", "sch", "tion",
                             "Bau", "ler", "Öl", "en", "Kind", "heit", "Zug", "Wald", "ra", "ti"};
        std::mt19937 rng(11);
        QString insert = QStringLiteral("INSERT INTO dictionary VALUES (?1, ?2, ?3");
        for (int i = 3; i < 36; ++i)
            insert += QStringLiteral(", ?%1").arg(i + 1);
        sql::Statement ins(c, insert + QStringLiteral(")"));
        // About the sizes of real entries: short forms and translations, a sentence each for the
        // meaning and the example.
        const QString form = QStringLiteral("Wortform");
        const QString sentence = QStringLiteral("Eine kurze Erklärung des Wortes in einem deutschen Satz.");
        for (int i = 0; i < 72320; ++i) {
            QString lemma;
            const int parts = 2 + int(rng() % 3);
            for (int p = 0; p < parts; ++p)
                lemma += QString::fromUtf8(syl[rng() % 20]);
            lemma[0] = lemma[0].toUpper();
            sqlite3_reset(ins.Handle());
            ins.BindInt(1, i);
            ins.BindText(2, lemma);
            ins.BindInt(3, int(rng() % 3));
            for (int col = 3; col < 36; ++col)
                ins.BindText(col + 1, (col == 12 || col == 13) ? sentence : form);
            ins.Run();
        }
        c.Execute(QStringLiteral("COMMIT"));
        return generatedDictionary;
    }
};

Env& E()
{
    static Env env;
    return env;
}

void BM_LessonStatsOneQueryPerLesson(benchmark::State& state)
{
    Env& e = E();
    e.FillLessonStats();
    for (auto _ : state) {
        int crowns = 0;
        for (int32_t id : e.lessonIds)
            crowns += e.stats->StatsLessonQueryByLessonId(id).crowns.gold;
        benchmark::DoNotOptimize(crowns);
    }
    state.counters["lessons"] = double(e.lessonIds.size());
}
BENCHMARK(BM_LessonStatsOneQueryPerLesson)->Unit(benchmark::kMillisecond);

void BM_LessonStatsOneStatement(benchmark::State& state)
{
    Env& e = E();
    for (auto _ : state) {
        const auto all = e.stats->StatsLessonQueryAll();
        int crowns = 0;
        for (int32_t id : e.lessonIds)
            crowns += StatisticsManager::StatsLessonFrom(all, id).crowns.gold;
        benchmark::DoNotOptimize(crowns);
    }
    state.counters["lessons"] = double(e.lessonIds.size());
}
BENCHMARK(BM_LessonStatsOneStatement)->Unit(benchmark::kMillisecond);

// The learnt-words count as every answer took it before it was kept: a COUNT over the rows on a
// connection of its own.
int32_t FullLearntCount(Env& e)
{
    sql::Connection c(e.stats->connectionString);
    return sql::LastInt32(c, QStringLiteral("SELECT Count(*) FROM stats_words WHERE score > 0;"), 0);
}

// The store part of one answer: the write and the learnt-words count. Arg 0: the kept count
// (StatsGetTotalWordsLearnt); arg 1: the same write followed by the full COUNT.
void BM_OneAnswer70000Rows(benchmark::State& state)
{
    Env& e = E();
    e.FillWordStats(70000);
    const bool fullCount = state.range(0) == 1;
    std::mt19937 rng(3);
    const int countsBefore = e.stats->LearntWordsCountRuns();
    double countSeconds = 0; // the count's share: the durable write's fsync makes the total noisy
    for (auto _ : state) {
        const int word = int(rng() % 80000); // some new, most existing
        e.stats->StatsWordUpdate(word, rng() % 2 == 0);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fullCount ? FullLearntCount(e) : e.stats->StatsGetTotalWordsLearnt());
        countSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["count_us"] = 1e6 * countSeconds / double(std::max<int64_t>(1, state.iterations()));
    // The kept count agrees with a full count, and was taken afresh only once (after the fill,
    // which another connection wrote).
    state.counters["kept_equals_count"] = e.stats->StatsGetTotalWordsLearnt() == FullLearntCount(e) ? 1 : 0;
    state.counters["recounts"] = double(e.stats->LearntWordsCountRuns() - countsBefore);
    state.SetLabel(fullCount ? "write + full COUNT (as before)" : "write + kept count");
}
BENCHMARK(BM_OneAnswer70000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const std::vector<QString>& Phrases(int length)
{
    static const std::vector<QString> one = {"a", "b", "e", "h", "k", "m", "s", "t", "z", "ä", "ö", "ü", "q", "x", "y"};
    static const std::vector<QString> two = {"ha", "er", "en", "sc", "ba", "üb", "st", "ung", "ei", "qu", "xy", "zz", "ob", "ra", "ti"};
    static const std::vector<QString> four = {"haus", "keit", "stra", "über", "tion", "ärge", "wald", "kind",
                                              "bahn", "zzzz", "xyzq", "schu", "ober", "lung", "baum"};
    return length == 1 ? one : length == 2 ? two : four;
}

void SearchBenchmark(benchmark::State& state, const QString& database)
{
    Env& e = E();
    const QString saved = e.db->connectionString;
    e.db->connectionString = sql::ConnectionStringFor(database);
    const int length = int(state.range(0));
    const std::vector<QString>& phrases = Phrases(length);
    std::vector<double> ms;
    size_t found = 0;
    for (auto _ : state) {
        for (const QString& p : phrases) {
            const auto t0 = std::chrono::steady_clock::now();
            found += size_t(e.db->WordSearchByPhrase(p, 50).size());
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["results_per_search"] = double(found) / double(ms.size());
    e.db->connectionString = saved;
}

void BM_SearchShippedDictionary(benchmark::State& state) { SearchBenchmark(state, ShippedDatabase()); }
BENCHMARK(BM_SearchShippedDictionary)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_SearchGenerated72320(benchmark::State& state) { SearchBenchmark(state, E().GeneratedDictionary()); }
BENCHMARK(BM_SearchGenerated72320)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The durable floor of one answer (see the top of the file).
class AnswerFloor {
public:
    explicit AnswerFloor(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db_, "PRAGMA journal_mode=PERSIST;PRAGMA journal_size_limit=1048576;", nullptr, nullptr, nullptr);
        for (auto [stmt, text] : {std::pair{&begin_, "BEGIN IMMEDIATE"}, std::pair{&commit_, "COMMIT"},
                                  std::pair{&select_, "SELECT right, wrong, score FROM stats_words WHERE word_id = ?1"},
                                  std::pair{&update_, "UPDATE stats_words SET right = ?2, wrong = ?3, score = ?4 WHERE word_id = ?1"},
                                  std::pair{&insert_, "INSERT INTO stats_words (word_id, right, wrong, score) VALUES (?1, ?2, ?3, ?4)"}})
            sqlite3_prepare_v2(db_, text, -1, stmt, nullptr);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db_, "SELECT Count(*) FROM stats_words WHERE score > 0", -1, &count, nullptr);
        if (sqlite3_step(count) == SQLITE_ROW)
            learnt_ = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    ~AnswerFloor()
    {
        for (sqlite3_stmt* s : {begin_, commit_, select_, update_, insert_})
            sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }

    int Answer(int word, bool right)
    {
        Run(begin_);
        sqlite3_bind_int(select_, 1, word);
        const bool exists = sqlite3_step(select_) == SQLITE_ROW;
        int r = right ? 1 : 0, w = right ? 0 : 1, sc = right ? 1 : -1, before = 0;
        if (exists) {
            before = sqlite3_column_int(select_, 2);
            r += sqlite3_column_int(select_, 0);
            w += sqlite3_column_int(select_, 1);
            sc += before;
        }
        sqlite3_reset(select_);
        sqlite3_stmt* write = exists ? update_ : insert_;
        sqlite3_bind_int(write, 1, word);
        sqlite3_bind_int(write, 2, r);
        sqlite3_bind_int(write, 3, w);
        sqlite3_bind_int(write, 4, sc);
        Run(write);
        Run(commit_);
        learnt_ += (sc > 0 ? 1 : 0) - (before > 0 ? 1 : 0);
        return learnt_;
    }

private:
    static void Run(sqlite3_stmt* s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt *begin_ = nullptr, *commit_ = nullptr, *select_ = nullptr, *update_ = nullptr, *insert_ = nullptr;
    int learnt_ = 0;
};

// The top bar's figures as the menu computed them before: the whole log, read and converted.
GoalFigures TopBarFromWholeLog(StatisticsManager& stats)
{
    const ProgressFigures f = ComputeProgressFigures(stats.StatsAnswerLogReadAll(), {}, Clock::Get().LocalNow(), 20);
    return {f.todayWords, f.dailyGoal, f.streakDays};
}

GoalFigures TopBarNarrow(StatisticsManager& stats)
{
    bool hasAnswers = false;
    return stats.StatsAnswerLogGoalFigures(Clock::Get().LocalNow(), 20, &hasAnswers);
}

// The floor: a new connection and today's words alone.
int TopBarFloor(StatisticsManager& stats)
{
    sql::Connection c(stats.connectionString);
    const QList<Days::Span> spans = Days::UtcSpans(Clock::Get().Today(), Clock::Get().LocalZone());
    return int(AnswerLog::RightWordsBetween(c, spans.first().fromMs, spans.last().toMs).size());
}

void BM_TopBarFigures70000Answers(benchmark::State& state)
{
    Env& e = E();
    e.FillAnswerLog(int(state.range(1)));
    const bool narrow = state.range(0) == 1;
    GoalFigures f;
    for (auto _ : state) {
        f = narrow ? TopBarNarrow(*e.stats) : TopBarFromWholeLog(*e.stats);
        benchmark::DoNotOptimize(f);
    }
    state.SetLabel((narrow ? std::string("days needed") : std::string("whole log")) + ", streak " +
                   std::to_string(f.streakDays));
}
BENCHMARK(BM_TopBarFigures70000Answers)
    ->Args({0, 8})->Args({1, 8})->Args({0, -1})->Args({1, -1})
    ->Unit(benchmark::kMillisecond);

int TopBarTable()
{
    Env& e = E();
    for (const int gap : {8, -1}) {
        e.FillAnswerLog(gap);
        const GoalFigures whole = TopBarFromWholeLog(*e.stats);
        const GoalFigures narrow = TopBarNarrow(*e.stats);
        if (whole.todayWords != narrow.todayWords || whole.streakDays != narrow.streakDays) {
            std::fprintf(stderr, "the figures differ: whole log %d words, streak %d; days needed %d words, streak %d\n",
                         whole.todayWords, whole.streakDays, narrow.todayWords, narrow.streakDays);
            return 1;
        }
        const std::string streak = " (70,000 answers, streak " + std::to_string(narrow.streakDays) + " days)";
        const gv::bench::Pair before = gv::bench::MeasurePairs(
            100, [&] { benchmark::DoNotOptimize(TopBarFromWholeLog(*e.stats)); },
            [&] { benchmark::DoNotOptimize(TopBarFloor(*e.stats)); });
        gv::bench::PrintRow(("top bar, whole log" + streak).c_str(), before, "today's rows alone", "-");
        const gv::bench::Pair after = gv::bench::MeasurePairs(
            100, [&] { benchmark::DoNotOptimize(TopBarNarrow(*e.stats)); },
            [&] { benchmark::DoNotOptimize(TopBarFloor(*e.stats)); });
        gv::bench::PrintRow(("top bar, days needed" + streak).c_str(), after, "today's rows alone", "-");
    }
    return 0;
}

int Table()
{
    Env& e = E();
    e.FillWordStats(70000);
    // The floor writes to a copy of the filled file: written by a second connection, the app's own
    // file would change under the app's kept learnt-words count and make every answer count afresh,
    // which no learner's run does (one writer per file).
    const QString floorPath = e.dir.path() + QStringLiteral("/floor_stats.sqlite");
    QFile::remove(floorPath);
    QFile::copy(sql::PathFromConnectionString(e.stats->connectionString), floorPath);
    AnswerFloor floor(floorPath);
    const int countsBefore = e.stats->LearntWordsCountRuns();
    std::mt19937 rng(3);
    const gv::bench::Pair p = gv::bench::MeasurePairs(
        300,
        [&] {
            e.stats->StatsWordUpdate(int(rng() % 80000), rng() % 2 == 0);
            benchmark::DoNotOptimize(e.stats->StatsGetTotalWordsLearnt());
        },
        [&] { benchmark::DoNotOptimize(floor.Answer(int(rng() % 80000), rng() % 2 == 0)); });
    const sql::ConnectionCounters c = sql::Counters();
    gv::bench::PrintRow("one answer (70,000 word statistics)", p, "durable SQLite write alone", "<= 1.3x floor");
    std::printf("(connections opened in this run: %lld, kept ones reused: %lld; learnt words counted afresh: %d)\n",
                static_cast<long long>(c.opens), static_cast<long long>(c.reuses),
                e.stats->LearntWordsCountRuns() - countsBefore);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--table") == 0)
            return Table();
        else if (std::strcmp(argv[i], "--top-bar") == 0)
            return TopBarTable();
    if (!QFile::exists(ShippedDatabase())) {
        std::fprintf(stderr, "no content database at %s (build genuvo_content_db)\n", qPrintable(ShippedDatabase()));
        return 1;
    }
    {
        DatabaseManager* db = E().db;
        db->StartRoutine(db->GetWordCountInDatabase());
        std::printf("shipped dictionary: %d entries, curriculum: %lld lessons\n", db->wordCountInDatabase,
                    static_cast<long long>(E().lessonIds.size()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

namespace {
// The parts of one answer on their own, to see where its time goes.
void BM_AnswerPart(benchmark::State& state)
{
    Env& e = E();
    e.FillWordStats(70000);
    std::mt19937 rng(5);
    const int part = int(state.range(0));
    for (auto _ : state) {
        const int word = int(rng() % 70000);
        if (part == 0)
            benchmark::DoNotOptimize(e.stats->StatsWordQueryByWordId(word));
        else if (part == 1)
            e.stats->StatsWordUpdate(word, rng() % 2 == 0);
        else if (part == 2)
            benchmark::DoNotOptimize(e.stats->StatsGetTotalWordsLearnt());
        else
            benchmark::DoNotOptimize(FullLearntCount(e));
    }
    state.SetLabel(part == 0   ? "look-up"
                   : part == 1 ? "look-up and write"
                   : part == 2 ? "learnt-words count, kept"
                               : "learnt-words count, full COUNT (as before)");
}
BENCHMARK(BM_AnswerPart)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
} // namespace
