// Loading the whole curriculum with its crowns (DataController::LoadAllBookData), on the shipped
// content database and on a scaled-up copy of it, with a user database in which every lesson has
// a statistics row and stats_words holds 70,000 rows (a learner who has played everything).
//
//   LoadAllBookData                  the real operation: one read of all lesson statistics
//   LoadAllBookData_QueryPerLesson   the same curriculum with one statistics query per lesson,
//                                    for comparison
//   FloorOneJoin                     the floor: the same rows in one join over the same tables on
//                                    one connection that stays open (the user database attached
//                                    for the crowns), read into the same records
//
// With --table: LoadAllBookData and the floor in turn, 200 pairs, one row for scripts/bench.
//
// Argument 0 is the shipped database as built; argument n > 0 adds n generated books of 12
// chapters with 12 lessons each. Counters: books, chapters, lessons loaded.
//
//   build/X/bin/bench_curriculum [--benchmark_filter=...]
// The shipped database is looked up in the build tree's share/genuvo (or GENUVO_CONTENT_DB).
#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "ownlessons/usermanager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/sqlite.h"
#include "progress/statisticsmanager.h"
#include "settings/playerprefsservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "../pairs.h"

#include <cstdio>
#include <cstring>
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

void Exec(const QString& path, const QString& text)
{
    sql::Connection c(sql::ConnectionStringFor(path));
    c.Execute(text);
}

// Adds books with 12 chapters of 12 lessons each, ids far above the content's own.
void AddGeneratedBooks(const QString& path, int books)
{
    sql::Connection c(sql::ConnectionStringFor(path));
    c.Execute(QStringLiteral("BEGIN"));
    int32_t chapterId = 500000;
    int32_t lessonId = 600000;
    for (int b = 0; b < books; ++b) {
        const int32_t number = 1000 + b;
        c.Execute(QStringLiteral("INSERT INTO book VALUES (NULL, %1, 'Buch %1', 1)").arg(number));
        for (int ch = 0; ch < 12; ++ch) {
            ++chapterId;
            c.Execute(QStringLiteral("INSERT INTO chapter VALUES (NULL, %1, %2, 'Kapitel %1', %3)")
                          .arg(chapterId).arg(ch + 1).arg(number));
            for (int l = 0; l < 12; ++l) {
                ++lessonId;
                c.Execute(QStringLiteral("INSERT INTO lesson VALUES (NULL, %1, %2, 'Übung %1', %3)")
                              .arg(lessonId).arg(l + 1).arg(chapterId));
            }
        }
    }
    c.Execute(QStringLiteral("COMMIT"));
}

class Setup {
public:
    explicit Setup(int generatedBooks) : usePrefs_(&prefs_)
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
        if (generatedBooks > 0)
            AddGeneratedBooks(content, generatedBooks);

        service_ = new PlayerPrefsService();
        db = new DatabaseManager();
        db->SetActive(false); // reads only; no loading sequence
        db->connectionString = sql::ConnectionStringFor(content);
        stats = new StatisticsManager();
        dc = new DataController();
        dc->dbManager = db;
        Run(stats, stats->InitAllTables());

        // A statistics row for every lesson of the curriculum, and 70,000 word rows.
        const QString statsPath = sql::PathFromConnectionString(stats->connectionString);
        sql::Connection c(stats->connectionString);
        c.Execute(QStringLiteral("BEGIN"));
        for (const Book& b : db->GetBookData())
            for (const Chapter& ch : db->GetChaptersForBook(b.number))
                for (const Lesson& l : db->GetLessonForChapter(ch.id))
                    c.Execute(QStringLiteral("INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) "
                                             "VALUES (%1, 1, %2, %3)")
                                  .arg(l.id).arg(l.id % 3).arg(l.id % 2));
        for (int w = 0; w < 70000; ++w)
            c.Execute(QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (%1, 3, 1, 2)").arg(w));
        c.Execute(QStringLiteral("COMMIT"));
    }

    ~Setup()
    {
        engine_.DestroyAllObjects();
        engine_.FlushDestroyed();
    }

    QString ContentPath() const { return dir_.path() + QStringLiteral("/data/my_database.sqlite"); }
    QString StatsPath() const { return sql::PathFromConnectionString(stats->connectionString); }

    void Run(GameObject* host, Routine routine)
    {
        RoutineHandle h = host->StartRoutine(std::move(routine));
        for (int i = 0; i < 100 && h.Running(); ++i)
            frames.Step();
    }

    // The per-lesson variant: the same reads, one statistics query per lesson.
    int LoadWithQueryPerLesson()
    {
        QList<Book> books = db->GetBookData();
        int lessons = 0;
        for (Book& book : books) {
            book.chapters = db->GetChaptersForBook(book.number);
            for (Chapter& chapter : book.chapters) {
                chapter.lessons = db->GetLessonForChapter(chapter.id);
                for (Lesson& lesson : chapter.lessons) {
                    lesson.SetupCrowns(stats->StatsLessonQueryByLessonId(lesson.id));
                    ++lessons;
                }
            }
        }
        benchmark::DoNotOptimize(books);
        return lessons;
    }

private:
    QTemporaryDir dir_;
    MemoryPreferenceStore prefs_;
    ScopedPreferenceStore usePrefs_;
    Engine engine_;

public:
    SteppedDriver frames{engine_};
    PlayerPrefsService* service_ = nullptr;
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    DataController* dc = nullptr;
};

// The floor: one statement over book, chapter, lesson and the attached stats_lessons on a
// connection opened once, rows in the order of the real load, read into the same records.
class OneJoin {
public:
    OneJoin(const QString& content, const QString& stats)
    {
        sqlite3_open_v2(content.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray attach = "ATTACH DATABASE '" + stats.toUtf8() + "' AS st";
        sqlite3_exec(db_, attach.constData(), nullptr, nullptr, nullptr);
    }
    ~OneJoin() { sqlite3_close_v2(db_); }

    QList<Book> Load() const
    {
        static const char* const kJoin =
            "SELECT b.number, b.name, c.chapter_id, c.number, c.name, l.lesson_id, l.number, l.name, "
            "s.lesson_id, s.bronze, s.silver, s.gold "
            "FROM book b LEFT JOIN chapter c ON c.book_ref = b.number "
            "LEFT JOIN lesson l ON l.chapter_ref = c.chapter_id "
            "LEFT JOIN st.stats_lessons s ON s.lesson_id = l.lesson_id "
            "WHERE b.shown = 1 ORDER BY b.pos, c.pos, l.pos";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, kJoin, -1, &st, nullptr);
        QList<Book> books;
        auto text = [st](int col) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                     sqlite3_column_bytes(st, col));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int32_t number = sqlite3_column_int(st, 0);
            if (books.isEmpty() || books.constLast().number != number)
                books.append(Book(number, text(1)));
            if (sqlite3_column_type(st, 2) == SQLITE_NULL)
                continue;
            QList<Chapter>& chapters = books.last().chapters;
            const int32_t chapterId = sqlite3_column_int(st, 2);
            if (chapters.isEmpty() || chapters.constLast().id != chapterId)
                chapters.append(Chapter(chapterId, sqlite3_column_int(st, 3), text(4)));
            if (sqlite3_column_type(st, 5) == SQLITE_NULL)
                continue;
            const bool played = sqlite3_column_type(st, 8) != SQLITE_NULL;
            chapters.last().lessons.append(Lesson(
                sqlite3_column_int(st, 5), sqlite3_column_int(st, 6), text(7),
                played ? StatisticsLesson(sqlite3_column_int(st, 8),
                                          StatisticsLessonCrowns(sqlite3_column_int(st, 9), sqlite3_column_int(st, 10),
                                                                 sqlite3_column_int(st, 11)))
                       : StatisticsLesson()));
        }
        sqlite3_finalize(st);
        return books;
    }

private:
    sqlite3* db_ = nullptr;
};

void Count(benchmark::State& state, const DataController& dc)
{
    int chapters = 0, lessons = 0;
    for (const Book& b : dc.allBooks) {
        chapters += b.chapters.size();
        for (const Chapter& c : b.chapters)
            lessons += c.lessons.size();
    }
    state.counters["books"] = double(dc.allBooks.size());
    state.counters["chapters"] = chapters;
    state.counters["lessons"] = lessons;
}

void LoadAllBookData(benchmark::State& state)
{
    Setup s(int(state.range(0)));
    for (auto _ : state)
        s.Run(s.dc, s.dc->LoadAllBookData()); // the work is the first step; then one frame
    Count(state, *s.dc);
}

void LoadAllBookData_QueryPerLesson(benchmark::State& state)
{
    Setup s(int(state.range(0)));
    int lessons = 0;
    for (auto _ : state)
        lessons = s.LoadWithQueryPerLesson();
    state.counters["lessons"] = lessons;
}

void FloorOneJoin(benchmark::State& state)
{
    Setup s(int(state.range(0)));
    OneJoin join(s.ContentPath(), s.StatsPath());
    int lessons = 0;
    for (auto _ : state) {
        const QList<Book> books = join.Load();
        lessons = 0;
        for (const Book& b : books)
            for (const Chapter& c : b.chapters)
                lessons += int(c.lessons.size());
        benchmark::DoNotOptimize(books);
    }
    state.counters["lessons"] = lessons;
}

// The table row: the real load and its floor in turn; the floor must read the same lessons.
int Table()
{
    Setup s(0);
    OneJoin join(s.ContentPath(), s.StatsPath());
    s.Run(s.dc, s.dc->LoadAllBookData());
    int real = 0, floor = 0;
    for (const Book& b : s.dc->allBooks)
        for (const Chapter& c : b.chapters)
            real += int(c.lessons.size());
    for (const Book& b : join.Load())
        for (const Chapter& c : b.chapters)
            floor += int(c.lessons.size());
    if (real != floor || real == 0) {
        std::fprintf(stderr, "the floor read %d lessons, the load %d\n", floor, real);
        return 1;
    }
    const gv::bench::Pair p = gv::bench::MeasurePairs(
        200, [&] { s.Run(s.dc, s.dc->LoadAllBookData()); }, [&] { benchmark::DoNotOptimize(join.Load()); });
    gv::bench::PrintRow("curriculum load (" + std::to_string(real) + " lessons with crowns)", p,
                        "one join on one connection", "<= 3x floor");
    return 0;
}

BENCHMARK(LoadAllBookData)->Arg(0)->Arg(5)->Arg(15)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorOneJoin)->Arg(0)->Arg(5)->Arg(15)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAllBookData_QueryPerLesson)->Arg(0)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--table") == 0)
            return Table();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
