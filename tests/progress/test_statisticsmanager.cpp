// The statistics store: initialisation (tables, experience row, logs, flags), word answers,
// lesson crowns, totals, experience, resets, the one-statement lesson read, and the behaviour on a
// user database that is not a database.
#include "content/content_fixture.h"
#include "content/databasemanager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace gv;
using namespace gv::test;

namespace {

class Statistics : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetStderrEnabled(false);
        db = new DatabaseManager();
        db->SetActive(false); // only the reader and the flags; its loading sequence does not run
        stats = new StatisticsManager();
        xp = new StatisticsExperienceHelper();
    }
    void TearDown() override { engine.DestroyAllObjects(); }

    void Init()
    {
        stats->StartRoutine(stats->InitAllTables());
        frames.Step(6);
    }
    QString File() const { return folder.File(QStringLiteral("my_stats.sqlite")); }

    TempDataFolder folder;
    Engine engine;
    SteppedDriver frames{engine, 0.1};
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    StatisticsExperienceHelper* xp = nullptr;
};

} // namespace

TEST_F(Statistics, FirstStartCreatesTablesAndLogsEachStep)
{
    ASSERT_FALSE(QFile::exists(File()));
    LogCapture log;
    int reconciled = 0;
    QObject::connect(stats, &StatisticsManager::crownStatsReconcileRequested, [&] {
        ++reconciled;
        EXPECT_FALSE(db->statsInit); // before the flag, after the experience total
    });
    stats->StartRoutine(stats->InitAllTables());
    EXPECT_FALSE(db->statsInit);
    frames.Step(6);
    EXPECT_TRUE(db->statsInit);
    EXPECT_EQ(reconciled, 1);
    const QString shownPath = File(); // as it is, with forward slashes
    EXPECT_EQ(log.Lines(), (QStringList{
                               QStringLiteral("Statistics DB Path: ") + shownPath,
                               QStringLiteral("create statistics schema: + 0"),
                               QStringLiteral("done initiating word statistics db"),
                               QStringLiteral("done initiating lesson statistics db"),
                               QStringLiteral("done initiating Experience statistics db"),
                               QStringLiteral("Statistics manager loading: complete"),
                           }));
    EXPECT_EQ(stats->connectionString, QStringLiteral("URI=file:") + File());
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT id, xp FROM stats_experience")), (std::vector<QStringList>{{QStringLiteral("0"), QStringLiteral("0")}}));
    EXPECT_EQ(stats->StatsExperienceQuery(), 0);
    EXPECT_EQ(stats->GetTotalGamesPlayed(), 0);
    EXPECT_EQ(stats->StatsGetCrownsForAllLessons(), StatisticsLessonCrowns(0, 0, 0));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 0);
}

TEST_F(Statistics, SecondStartKeepsEverything)
{
    Init();
    stats->StatsLessonAddXP(120);
    stats->StatsWordUpdate(42, true);
    stats->StatsLessonUpdate(12, 2);
    db->statsInit = false;
    Init();
    EXPECT_TRUE(db->statsInit);
    EXPECT_EQ(stats->StatsExperienceQuery(), 120);
    EXPECT_EQ(xp->currentExperience, 120); // the experience total is loaded at the end
    EXPECT_EQ(stats->StatsWordQueryByWordId(42), StatisticsWord(42, 1, 0, 1));
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(12).crowns, StatisticsLessonCrowns(0, 0, 1));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM stats_experience"))[0][0], QStringLiteral("1"));
}

namespace {
// How many write transactions the file has committed (the header's change counter); -1 when unreadable.
long CommittedWrites(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray h = f.read(28);
    if (h.size() < 28)
        return -1;
    const auto b = [&h](int i) { return long(static_cast<unsigned char>(h[i])); };
    return (b(24) << 24) | (b(25) << 16) | (b(26) << 8) | b(27);
}
} // namespace

TEST_F(Statistics, TheSchemaIsOneCommitAtTheFirstStartAndNoneAtTheNext)
{
    // Each commit is synced to the disk: the first start waits for one, not one per table and index.
    Init();
    EXPECT_EQ(CommittedWrites(File()), 1);
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite%'"))[0][0],
              QStringLiteral("9")); // four tables, five indexes
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT id, xp FROM stats_experience")), (std::vector<QStringList>{{QStringLiteral("0"), QStringLiteral("0")}}));
    db->statsInit = false;
    Init();
    EXPECT_TRUE(db->statsInit);
    EXPECT_EQ(CommittedWrites(File()), 1);
}

TEST_F(Statistics, APartOfTheSchemaThatFailsLeavesTheOthersMadeAndIsReported)
{
    // A file where the lessons' name is a view: the lessons' index cannot be made. The rest of
    // the schema is still made, and only that step is reported.
    Exec(File(), QStringLiteral("CREATE VIEW stats_lessons AS SELECT 1 AS lesson_id;"));
    LogCapture log;
    Init();
    EXPECT_TRUE(db->statsInit);
    EXPECT_EQ(log.Lines().filter(QStringLiteral("Database Command Failed")),
              QStringList{QStringLiteral("Database Command Failed (Setting up stats_lessons Database) views may not be indexed")});
    EXPECT_TRUE(log.Contains(QStringLiteral("create statistics schema: + 0")));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite%' ORDER BY name")),
              (std::vector<QStringList>{{QStringLiteral("answer_log")}, {QStringLiteral("answer_log_answered_at")},
                                        {QStringLiteral("answer_log_word_id")}, {QStringLiteral("stats_experience")},
                                        {QStringLiteral("stats_words")}, {QStringLiteral("stats_words_score")},
                                        {QStringLiteral("stats_words_word_id")}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT id, xp FROM stats_experience")), (std::vector<QStringList>{{QStringLiteral("0"), QStringLiteral("0")}}));
    stats->StatsWordUpdate(5, true);
    EXPECT_EQ(stats->StatsWordQueryByWordId(5), StatisticsWord(5, 1, 0, 1));
}

TEST_F(Statistics, AFileFromBeforeTheIndexesGetsThemAndKeepsItsRows)
{
    // A user database written before the lookups had indexes: the tables and rows only.
    Exec(File(), QStringLiteral(
        "CREATE TABLE stats_words (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, word_id INTEGER NOT NULL, "
        "right INTEGER NOT NULL, wrong INTEGER NOT NULL, score INTEGER NOT NULL);"
        "CREATE TABLE stats_lessons (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, lesson_id INTEGER NOT NULL, "
        "bronze INTEGER NOT NULL, silver INTEGER NOT NULL, gold INTEGER NOT NULL);"
        "INSERT INTO stats_words (word_id, right, wrong, score) VALUES (7, 3, 1, 2), (8, 0, 2, -2);"
        "INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) VALUES (101, 1, 1, 0);"));
    Init();
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'stats%' ORDER BY name")),
              (std::vector<QStringList>{{QStringLiteral("stats_lessons_lesson_id")},
                                        {QStringLiteral("stats_words_score")},
                                        {QStringLiteral("stats_words_word_id")}}));
    EXPECT_EQ(stats->StatsWordQueryByWordId(7), StatisticsWord(7, 3, 1, 2));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 1);
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(101).crowns, StatisticsLessonCrowns(1, 1, 0));
    stats->StatsWordUpdate(8, true);
    EXPECT_EQ(stats->StatsWordQueryByWordId(8), StatisticsWord(8, 1, 2, -1));
}

TEST_F(Statistics, WordAnswersCountRightWrongAndScore)
{
    Init();
    struct Case {
        int word;
        std::vector<bool> answers;
        StatisticsWord expected;
        bool learnt;
    };
    const Case cases[] = {
        {42, {true}, {42, 1, 0, 1}, true},
        {43, {true, false}, {43, 1, 1, 0}, false},
        {44, {false, false, false}, {44, 0, 3, -3}, false},
        {45, {false, true, true}, {45, 2, 1, 1}, true},
    };
    int learnt = 0;
    for (const Case& c : cases) {
        for (bool right : c.answers)
            stats->StatsWordUpdate(c.word, right);
        EXPECT_EQ(stats->StatsWordQueryByWordId(c.word), c.expected) << c.word;
        learnt += c.learnt ? 1 : 0;
    }
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), learnt);
    // At most one row per word.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM stats_words"))[0][0], QStringLiteral("4"));
    EXPECT_EQ(stats->StatsWordQueryByWordId(99), StatisticsWord(-1, 0, 0, 0));

    LogCapture log;
    stats->StatsWordUpdate(50, false);
    stats->StatsWordUpdate(50, true);
    EXPECT_EQ(log.Lines(), (QStringList{
                               QStringLiteral("Word id didn't exist in db, added word_id: 50, right: 0, wrong: 1, score: -1"),
                               QStringLiteral("Word id existed in db: word_id: 50, right: 1, wrong: 1, score: 0"),
                           }));
}

// Counts already at the 32-bit limit (a file written by another tool or years of play) stay
// there: no wrap to negative numbers, no value the next read refuses.
TEST_F(Statistics, CountsAtThe32BitLimitStayThere)
{
    Init();
    constexpr int32_t kMax = INT32_MAX;
    constexpr int32_t kMin = INT32_MIN;
    struct Case {
        const char* name;
        StatisticsWord stored;
        bool right;
        StatisticsWord expected;
    };
    const Case cases[] = {
        {"right count", {60, kMax, 0, 5}, true, {60, kMax, 0, 6}},
        {"wrong count", {61, 3, kMax, 1}, false, {61, 3, kMax, 0}},
        {"score up", {62, 9, 0, kMax}, true, {62, 10, 0, kMax}},
        {"score down", {63, 0, 9, kMin}, false, {63, 0, 10, kMin}},
    };
    for (const Case& c : cases) {
        Exec(File(), QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (%1, %2, %3, %4)")
                         .arg(c.stored.word_id)
                         .arg(c.stored.right)
                         .arg(c.stored.wrong)
                         .arg(c.stored.score));
        EXPECT_EQ(stats->StatsWordUpdate(c.stored.word_id, c.right), c.expected) << c.name;
        EXPECT_EQ(stats->StatsWordQueryByWordId(c.stored.word_id), c.expected) << c.name;
    }

    // Crowns: each grade at the limit stays there, the others still count.
    Exec(File(), QStringLiteral("INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) VALUES (7, %1, %1, %1)").arg(kMax));
    for (int grade : {0, 1, 2})
        stats->StatsLessonUpdate(7, grade);
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(7), StatisticsLesson(7, StatisticsLessonCrowns(kMax, kMax, kMax)));
    Exec(File(), QStringLiteral("INSERT INTO stats_lessons (lesson_id, bronze, silver, gold) VALUES (8, %1, 0, 0)").arg(kMax));
    stats->StatsLessonUpdate(8, 1);
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(8), StatisticsLesson(8, StatisticsLessonCrowns(kMax, 1, 0)));
}

TEST_F(Statistics, WordListsAndRankings)
{
    Init();
    // word: right, wrong
    const int table[][3] = {{5, 0, 4}, {7, 3, 1}, {9, 1, 6}, {11, 6, 0}, {13, 2, 2}};
    for (const auto& row : table)
        stats->StatsWordInsert(StatisticsWord(row[0], row[1], row[2], row[1] - row[2]));

    const QList<StatisticsWord> some = stats->StatsWordQueryByWordId(QList<int32_t>{5, 7, 99});
    ASSERT_EQ(some.size(), 2);
    EXPECT_EQ(some[0], StatisticsWord(5, 0, 4, -4));
    EXPECT_EQ(some[1], StatisticsWord(7, 3, 1, 2));
    EXPECT_EQ(stats->StatsWordQueryByWordId(QList<int32_t>{99, 100}).size(), 0);
    EXPECT_TRUE(stats->StatsWordQueryByWordId(QList<int32_t>{}).isEmpty());

    EXPECT_EQ(stats->StatsWordGetWorstWords(3), (QList<LessonWords>{LessonWords(9), LessonWords(5), LessonWords(13)}));
    EXPECT_EQ(stats->StatsWordGetBestWords(2), (QList<LessonWords>{LessonWords(11), LessonWords(7)}));
    EXPECT_EQ(stats->StatsWordGetWorstWordsById(QList<int32_t>{7, 13, 404}), (QList<LessonWords>{LessonWords(13), LessonWords(7)}));
    EXPECT_TRUE(stats->StatsWordGetWorstWordsById(QList<int32_t>{}).isEmpty());

    // The hardest-words lesson takes at most 15.
    QList<int32_t> many;
    for (int id = 100; id < 120; ++id) {
        stats->StatsWordUpdate(id, false);
        many << id;
    }
    EXPECT_EQ(stats->StatsWordGetWorstWordsById(many).size(), 15);
}

TEST_F(Statistics, LessonCrownsAndTotals)
{
    Init();
    LogCapture log;
    stats->StatsLessonUpdate(12, 2);
    stats->StatsLessonUpdate(12, 1);
    stats->StatsLessonUpdate(12, 2);
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(12), StatisticsLesson(12, StatisticsLessonCrowns(0, 1, 2)));
    EXPECT_EQ(log.Lines(), (QStringList{
                               QStringLiteral("lesson id didn't exist in db, added lesson_id: 12, bronze: 0, silver: 0, gold: 1"),
                               QStringLiteral("lesson id existed in db: lesson_id: 12, bronze: 0, silver: 1, gold: 1"),
                               QStringLiteral("lesson id existed in db: lesson_id: 12, bronze: 0, silver: 1, gold: 2"),
                           }));
    EXPECT_EQ(stats->GetTotalGamesPlayed(), 3);

    stats->StatsLessonUpdate(-31, 0); // a chapter's hardest-words lesson
    stats->StatsLessonUpdate(12, 7);  // no such grade: adds nothing
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(12).crowns, StatisticsLessonCrowns(0, 1, 2));
    EXPECT_EQ(stats->StatsGetCrownsForAllLessons(), StatisticsLessonCrowns(1, 1, 2));
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(404), StatisticsLesson());

    log.Clear();
    stats->StatsLessonDelete(404); // no row: nothing changes, nothing fails
    stats->StatsLessonDelete(12);
    EXPECT_FALSE(log.AnyStartsWith(QStringLiteral("Database Command Failed")));
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(12), StatisticsLesson());
    EXPECT_EQ(stats->GetTotalGamesPlayed(), 1);
}

TEST_F(Statistics, AllLessonsInOneStatementAgreeWithTheSingleQuery)
{
    Init();
    stats->StatsLessonUpdate(101, 0);
    stats->StatsLessonUpdate(101, 2);
    stats->StatsLessonUpdate(102, 1);
    stats->StatsLessonUpdate(-7, 2);
    stats->StatsLessonUpdate(0, 0);
    // A duplicate row (the table has no unique constraint): the single query reads the last one.
    stats->StatsLessonInsert(StatisticsLesson(102, StatisticsLessonCrowns(5, 5, 5)));
    const QHash<int32_t, StatisticsLesson> all = stats->StatsLessonQueryAll();
    for (int32_t id : {101, 102, -7, 0, 103, 999921, -1})
        EXPECT_EQ(StatisticsManager::StatsLessonFrom(all, id), stats->StatsLessonQueryByLessonId(id)) << id;
}

TEST_F(Statistics, ExperienceAndResets)
{
    Init();
    stats->StatsLessonAddXP(30);
    stats->StatsLessonAddXP(12);
    EXPECT_EQ(stats->StatsExperienceQuery(), 42);
    stats->StatsLessonSetXP(7);
    EXPECT_EQ(stats->StatsExperienceQuery(), 7);

    stats->StatsWordUpdate(1, true);
    stats->StatsLessonUpdate(1, 1);
    LogCapture log;
    stats->DropWordStatsTable();
    stats->DropLessonStatsTable();
    stats->DropExperienceStatsTable();
    EXPECT_EQ(log.Lines(), (QStringList{QStringLiteral("Dropped stats_words table"), QStringLiteral("Dropped stats_lessons table"),
                                        QStringLiteral("Dropped stats_experience table")}));
    EXPECT_EQ(stats->StatsWordQueryByWordId(1), StatisticsWord());
    EXPECT_EQ(stats->StatsLessonQueryByLessonId(1), StatisticsLesson());
    EXPECT_EQ(stats->StatsExperienceQuery(), 0);
    // The tables are there again and work.
    stats->StatsWordUpdate(1, true);
    stats->StatsLessonAddXP(5);
    EXPECT_EQ(stats->StatsWordQueryByWordId(1), StatisticsWord(1, 1, 0, 1));
    EXPECT_EQ(stats->StatsExperienceQuery(), 5);

    // A drop that fails (table already gone) still recreates the table.
    Exec(File(), QStringLiteral("DROP TABLE stats_words"));
    log.Clear();
    stats->DropWordStatsTable();
    EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("Database Command Failed (Dropping Stats Table) no such table: stats_words")));
    EXPECT_FALSE(log.Contains(QStringLiteral("Dropped stats_words table")));
    stats->StatsWordUpdate(2, false);
    EXPECT_EQ(stats->StatsWordQueryByWordId(2), StatisticsWord(2, 0, 1, -1));
}

TEST_F(Statistics, AUserDatabaseThatIsNoDatabaseGivesDefaultsAndStaysUntouched)
{
    QByteArray junk(6000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 131 + 7) % 256);
    WriteBytes(File(), junk);

    LogCapture log;
    stats->StartRoutine(stats->InitAllTables());
    frames.Step(6);
    EXPECT_TRUE(db->statsInit); // the loading sequence goes on
    for (const char* context : {"(Setting up stats Database) ", "(Setting up stats_lessons Database) ",
                                "(Setting up stats_experience Database) ", "(Setting up stats_experience defaults) "})
        EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed ") + QString::fromLatin1(context) + QStringLiteral("file is not a database")))
            << context;
    EXPECT_TRUE(log.Contains(QStringLiteral("Statistics manager loading: complete")));

    struct Op {
        const char* name;
        std::function<bool()> returnsDefault;
        QString logLine;
    };
    const QString nodb = QStringLiteral("file is not a database");
    const std::vector<Op> ops = {
        {"StatsWordQueryByWordId", [&] { return stats->StatsWordQueryByWordId(3) == StatisticsWord(); }, QStringLiteral("Database Command Failed (StatsWordQueryByWordId) ")},
        {"list", [&] { return stats->StatsWordQueryByWordId(QList<int32_t>{1, 2}).isEmpty(); }, QStringLiteral("Database Command Failed (StatsWordQueryByWordId) ")},
        {"worst", [&] { return stats->StatsWordGetWorstWords(15).isEmpty(); }, QStringLiteral("Database Command Failed (Getting worst words from Database table) ")},
        {"best", [&] { return stats->StatsWordGetBestWords(15).isEmpty(); }, QStringLiteral("Database Command Failed (Getting best words from Database table) ")},
        {"worst by id", [&] { return stats->StatsWordGetWorstWordsById(QList<int32_t>{1}).isEmpty(); }, QStringLiteral("Database Command Failed (Getting worst words by id from Database table) ")},
        {"learnt", [&] { return stats->StatsGetTotalWordsLearnt() == 0; }, QStringLiteral("Database Command Failed (StatsGetTotalWordsInTable) ")},
        {"lesson", [&] { return stats->StatsLessonQueryByLessonId(12) == StatisticsLesson(); }, QStringLiteral("Database Command Failed (StatsLessonQueryByLessonId), lesson id: 12, ")},
        {"all lessons", [&] { return stats->StatsLessonQueryAll().isEmpty(); }, QStringLiteral("Database Command Failed (StatsLessonQueryAll) ")},
        {"crowns", [&] { return stats->StatsGetCrownsForAllLessons() == StatisticsLessonCrowns(); }, QStringLiteral("Database Command Failed (StatsGetCrownsForAllLessons) ")},
        {"games", [&] { return stats->GetTotalGamesPlayed() == 0; }, QStringLiteral("Database Command Failed (StatsGetCrownsForAllLessons) ")},
        {"xp", [&] { return stats->StatsExperienceQuery() == 0; }, QStringLiteral("Database Command Failed (StatsExperienceQuery) ")},
        {"word insert", [&] { stats->StatsWordInsert(StatisticsWord(1, 1, 0, 1)); return true; }, QStringLiteral("Database Command Failed (Inserting stats into Database table) ")},
        {"lesson insert", [&] { stats->StatsLessonInsert(StatisticsLesson(1, {})); return true; }, QStringLiteral("Database Command Failed (Inserting Lesson stats into Database table) ")},
        {"delete", [&] { stats->StatsLessonDelete(1); return true; }, QStringLiteral("Database Command Failed (Deleting Stats Lesson Delete) ")},
        {"add xp", [&] { stats->StatsLessonAddXP(5); return true; }, QStringLiteral("Database Command Failed (adding experience) ")},
        {"set xp", [&] { stats->StatsLessonSetXP(5); return true; }, QStringLiteral("Database Command Failed (setting experience) ")},
    };
    for (const Op& op : ops) {
        log.Clear();
        EXPECT_TRUE(op.returnsDefault()) << op.name;
        EXPECT_TRUE(log.Contains(op.logLine + nodb)) << op.name << "\n" << log.Lines().join('\n').toStdString();
    }
    // An answer: the look-up fails, so nothing is written (an insert could duplicate a row); no crash.
    log.Clear();
    stats->StatsWordUpdate(8, true);
    stats->StatsLessonUpdate(8, 1);
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (StatsWordQueryByWordId) ") + nodb));
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (updating new right and wrong stats) look-up failed, answer not recorded for word_id: 8")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (updating new bronze, silver and gold stats) look-up failed, result not recorded for lesson_id: 8")));
    EXPECT_FALSE(log.AnyStartsWith(QStringLiteral("Database Command Failed (Inserting")));
    EXPECT_EQ(ReadBytes(File()), junk);
}

TEST_F(Statistics, BeforeInitialisationEveryOperationFailsQuietly)
{
    LogCapture log;
    EXPECT_EQ(stats->StatsWordQueryByWordId(1), StatisticsWord());
    stats->StatsWordUpdate(1, true);
    EXPECT_EQ(stats->StatsExperienceQuery(), 0);
    EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("Database Command Failed (StatsWordQueryByWordId) ")));
    EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("Database Command Failed (StatsExperienceQuery) ")));
}

namespace {
int FreshLearntCount(const QString& file)
{
    return Rows(file, QStringLiteral("SELECT COUNT(*) FROM stats_words WHERE score > 0"))[0][0].toInt();
}
int RowsOf(const QString& file, const QString& table, const QString& column, int id)
{
    return Rows(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(table, column).arg(id))[0][0].toInt();
}
} // namespace

// A look-up that fails with a read error must not be taken for a missing row: inserting then
// gives the word (or lesson) a second row, and every later answer updates both.
TEST_F(Statistics, AFailedLookUpWritesNothingInsteadOfASecondRow)
{
    Init();
    stats->StatsWordUpdate(7, true);
    stats->StatsWordUpdate(8, false);
    stats->StatsLessonUpdate(12, 2);
    // Values the reader refuses: a text and a count beyond 32 bits.
    Exec(File(), QStringLiteral("UPDATE stats_words SET right = 'many' WHERE word_id = 7;"
                                "UPDATE stats_words SET wrong = 5000000000 WHERE word_id = 8;"
                                "UPDATE stats_lessons SET bronze = 'x' WHERE lesson_id = 12;"));
    LogCapture log;
    for (int word : {7, 8}) {
        log.Clear();
        stats->StatsWordUpdate(word, true);
        stats->StatsWordUpdate(word, false);
        EXPECT_EQ(RowsOf(File(), QStringLiteral("stats_words"), QStringLiteral("word_id"), word), 1) << word;
        EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("Database Command Failed (StatsWordQueryByWordId) "))) << word;
        EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (updating new right and wrong stats) look-up failed, "
                                                "answer not recorded for word_id: ") + QString::number(word)));
        EXPECT_FALSE(log.AnyStartsWith(QStringLiteral("Word id"))) << word;
    }
    log.Clear();
    stats->StatsLessonUpdate(12, 0);
    EXPECT_EQ(RowsOf(File(), QStringLiteral("stats_lessons"), QStringLiteral("lesson_id"), 12), 1);
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (updating new bronze, silver and gold stats) look-up failed, "
                                            "result not recorded for lesson_id: 12")));
    // Readable rows and new words are recorded as before.
    stats->StatsWordUpdate(9, true);
    EXPECT_EQ(stats->StatsWordQueryByWordId(9), StatisticsWord(9, 1, 0, 1));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
}

// The learnt-words count is kept between answers; it must always equal a fresh COUNT.
TEST_F(Statistics, KeptLearntCountFollowsEveryAnswerWithoutCountingAgain)
{
    Init();
    const int countsAtStart = stats->LearntWordsCountRuns();
    struct Sequence {
        int word;
        std::vector<bool> answers;
    };
    const Sequence sequences[] = {
        {1, {true}},                           // new and learnt
        {1, {false}},                          // 1 -> 0: no longer learnt
        {2, {false, false, true, true, true}}, // -2 up to 1: learnt when crossing 0
        {3, {true, true, false, false}},       // 2 down to 0
        {4, {false}},                          // new, not learnt
        {5, {true, false, true}},
        {1, {true, true}},
        {2, {false}},
        {6, {true}},
        {6, {true, false}},                    // stays learnt
    };
    for (const Sequence& s : sequences) {
        for (bool right : s.answers)
            stats->StatsWordUpdate(s.word, right);
        EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File())) << "after word " << s.word;
    }
    // Writes to the other tables leave it kept.
    stats->StatsLessonUpdate(12, 1);
    stats->StatsLessonAddXP(20);
    stats->StatsLessonDelete(12);
    stats->StatsWordInsert(StatisticsWord(40, 3, 0, 3)); // the debug tools' insert
    stats->StatsWordInsert(StatisticsWord(41, 0, 3, -3));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 4); // 1, 5, 6, 40
    EXPECT_EQ(stats->LearntWordsCountRuns(), countsAtStart);

    // A second start counts once at initialisation.
    auto* again = new StatisticsManager();
    again->StartRoutine(again->InitAllTables());
    frames.Step(6);
    EXPECT_EQ(again->LearntWordsCountRuns(), 1);
    EXPECT_EQ(again->StatsGetTotalWordsLearnt(), 4);
}

TEST_F(Statistics, KeptLearntCountAfterFailedWritesOtherWritersAndDrops)
{
    Init();
    for (int word = 1; word <= 5; ++word)
        stats->StatsWordUpdate(word, true);
    ASSERT_EQ(stats->StatsGetTotalWordsLearnt(), 5);

    // Failing writes, injected with triggers in the file: the update of word 3, the insert of word 9.
    Exec(File(), QStringLiteral(
        "CREATE TRIGGER fail_update BEFORE UPDATE ON stats_words WHEN OLD.word_id = 3 BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"
        "CREATE TRIGGER fail_insert BEFORE INSERT ON stats_words WHEN NEW.word_id = 9 BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
    LogCapture log;
    stats->StatsWordUpdate(3, false);
    stats->StatsWordUpdate(9, true);
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (updating new right and wrong stats) injected failure")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (Inserting stats into Database table) injected failure")));
    int counts = stats->LearntWordsCountRuns();
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 5);
    EXPECT_EQ(stats->LearntWordsCountRuns(), counts + 1); // unsure after the failure: counted again

    // A second row for word 4 (written by an older version): the update changes both rows.
    Exec(File(), QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (4, 1, 0, 1)"));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 6); // another writer: counted again
    stats->StatsWordUpdate(4, false);
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 4);

    // A drop empties the table: 0 without counting.
    counts = stats->LearntWordsCountRuns();
    stats->DropWordStatsTable();
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 0);
    EXPECT_EQ(FreshLearntCount(File()), 0);
    EXPECT_EQ(stats->LearntWordsCountRuns(), counts);
    stats->StatsWordUpdate(1, true);
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 1);
    // The lookups keep their index after the drop.
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'stats_words_word_id'"))[0][0],
              QStringLiteral("1"));

    // A drop that fails (the table is gone already) recreates the table and counts again.
    Exec(File(), QStringLiteral("DROP TABLE stats_words"));
    stats->DropWordStatsTable();
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 0);
    stats->StatsWordUpdate(2, true);
    stats->StatsWordUpdate(3, true);
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), 2);
}

// An answer hands back the word's record as written, so a caller (the word card) needs no second
// look-up: it must equal what a fresh query gives, for new words, existing rows, a file with two
// rows for a word, and (as the empty record) when nothing was written.
TEST_F(Statistics, AnAnswerReturnsTheRecordAFreshQueryGives)
{
    Init();
    struct Step {
        int word;
        bool right;
    };
    const Step steps[] = {{1, true}, {1, true}, {1, false}, {2, false}, {2, false}, {2, true}, {3, true}, {1, false}};
    for (const Step& s : steps) {
        const StatisticsWord returned = stats->StatsWordUpdate(s.word, s.right);
        EXPECT_EQ(returned, stats->StatsWordQueryByWordId(s.word)) << s.word;
        EXPECT_EQ(returned.word_id, s.word);
    }
    EXPECT_EQ(stats->StatsWordQueryByWordId(1), StatisticsWord(1, 2, 2, 0));

    // Two rows for one word (an older version's file): both are updated, the query sees the same.
    Exec(File(), QStringLiteral("INSERT INTO stats_words (word_id, right, wrong, score) VALUES (3, 5, 0, 5)"));
    const StatisticsWord twoRows = stats->StatsWordUpdate(3, true);
    EXPECT_EQ(twoRows, StatisticsWord(3, 6, 0, 6));
    EXPECT_EQ(twoRows, stats->StatsWordQueryByWordId(3));

    // A write that fails (an injected trigger) or a look-up that fails: the empty record, nothing
    // written, and the kept count still right.
    Exec(File(), QStringLiteral(
        "CREATE TRIGGER fail_update BEFORE UPDATE ON stats_words WHEN OLD.word_id = 2 BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"
        "CREATE TRIGGER fail_insert BEFORE INSERT ON stats_words WHEN NEW.word_id = 9 BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"
        "UPDATE stats_words SET right = 'many' WHERE word_id = 1;"));
    const StatisticsWord before = stats->StatsWordQueryByWordId(2);
    for (int word : {2, 9, 1}) {
        EXPECT_EQ(stats->StatsWordUpdate(word, true), StatisticsWord(-1, 0, 0, 0)) << word;
    }
    EXPECT_EQ(stats->StatsWordQueryByWordId(2), before);
    EXPECT_EQ(RowsOf(File(), QStringLiteral("stats_words"), QStringLiteral("word_id"), 9), 0);
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
    // The transaction of a failed answer is not left open: the next answer is written.
    EXPECT_EQ(stats->StatsWordUpdate(4, false), StatisticsWord(4, 0, 1, -1));
    EXPECT_EQ(stats->StatsWordQueryByWordId(4), StatisticsWord(4, 0, 1, -1));
}

// The store's connections keep their rollback journal between answers; the file stays a plain
// rollback-journal SQLite 3 file that any other connection (and the stock sqlite3 tool) reads
// and writes as before, and a journal left over by an ordinary connection is no obstacle.
TEST_F(Statistics, TheKeptJournalLeavesTheFileAsItWas)
{
    Init();
    stats->StatsWordUpdate(5, true);
    stats->StatsWordUpdate(5, true);
    const QString journal = File() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::exists(journal));
    // Not a hot journal: its header is zero, so nothing is rolled back by the next reader.
    const QByteArray head = ReadBytes(journal).left(28);
    EXPECT_EQ(head, QByteArray(28, '\0'));
    const QByteArray header = ReadBytes(File()).left(20);
    EXPECT_TRUE(header.startsWith(QByteArrayLiteral("SQLite format 3\0")));
    EXPECT_EQ(int(header[18]), 1); // rollback journal, not WAL
    EXPECT_EQ(int(header[19]), 1);

    // An ordinary connection writes (and deletes the journal); the store goes on and sees it.
    Exec(File(), QStringLiteral("UPDATE stats_words SET right = 7 WHERE word_id = 5"));
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(stats->StatsWordUpdate(5, false), StatisticsWord(5, 7, 1, 1));
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT right, wrong, score FROM stats_words WHERE word_id = 5")),
              (std::vector<QStringList>{{QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("1")}}));
    EXPECT_EQ(Rows(File(), QStringLiteral("PRAGMA integrity_check"))[0][0], QStringLiteral("ok"));

    // A file a tool put into WAL mode: nothing is lost, and the file is a rollback-journal file again.
    EXPECT_EQ(Rows(File(), QStringLiteral("PRAGMA journal_mode=WAL"))[0][0], QStringLiteral("wal"));
    ASSERT_EQ(int(ReadBytes(File())[18]), 2);
    EXPECT_EQ(stats->StatsWordUpdate(5, true), StatisticsWord(5, 8, 1, 2));
    EXPECT_EQ(stats->StatsWordQueryByWordId(5), StatisticsWord(5, 8, 1, 2));
    EXPECT_EQ(int(ReadBytes(File())[18]), 1);
    EXPECT_EQ(stats->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
}

// An answer the call returned from is in the file, however the process ends: a child process
// answers word after word and reports each returned call; it is killed in the middle of the round
// (most often inside a commit). Every reported answer is there, the file is sound, and a fresh
// start counts the learnt words right.
TEST_F(Statistics, AnswersReturnedBeforeTheProcessIsKilledAreKept)
{
    Init();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        alarm(30); // never outlives the test
        for (int32_t word = 1000;; ++word) {
            if (stats->StatsWordUpdate(word, true).word_id != word)
                _exit(2);
            if (write(fds[1], &word, sizeof word) != ssize_t(sizeof word))
                _exit(3);
        }
    }
    close(fds[1]);
    QList<int32_t> reported;
    int32_t word = 0;
    while (reported.size() < 25 && read(fds[0], &word, sizeof word) == ssize_t(sizeof word))
        reported << word;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &word, sizeof word) == ssize_t(sizeof word))
        reported << word;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    ASSERT_GE(reported.size(), 25);

    EXPECT_EQ(Rows(File(), QStringLiteral("PRAGMA integrity_check"))[0][0], QStringLiteral("ok"));
    for (int32_t w : reported)
        EXPECT_EQ(stats->StatsWordQueryByWordId(w), StatisticsWord(w, 1, 0, 1)) << w;
    // At most the one answer in flight beyond those reported.
    const int rows = Rows(File(), QStringLiteral("SELECT COUNT(*) FROM stats_words WHERE word_id >= 1000"))[0][0].toInt();
    EXPECT_GE(rows, int(reported.size()));
    EXPECT_LE(rows, int(reported.size()) + 1);
    auto* again = new StatisticsManager();
    again->StartRoutine(again->InitAllTables());
    frames.Step(6);
    EXPECT_EQ(again->StatsGetTotalWordsLearnt(), FreshLearntCount(File()));
    EXPECT_EQ(again->StatsWordUpdate(5000, true), StatisticsWord(5000, 1, 0, 1));
}
