// The own-lesson store: table creation, id choice with reuse, insert with a bound name, word
// slots without gaps, add and remove, the limit on own lessons (which keeps own-lesson ids apart
// from the content's lesson ids in stats_lessons), drop, and failures.
#include "content/content_fixture.h"
#include "content/databasemanager.h"
#include "ownlessons/usermanager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "progress/statisticsmanager.h"

#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

namespace {

// Gives each test a fresh data folder, an engine stepped by hand and an own-lesson store whose
// table already exists. Members are destroyed in reverse order, so the folder outlives the engine
// and the driver goes before the engine it refers to.
class OwnLessons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests provoke errors on purpose; their messages should not fill the test output.
        Log::SetStderrEnabled(false);
        db = new DatabaseManager();
        db->SetActive(false); // only the reader and the flags; its loading sequence does not run
        users = new UserLessonManager();
        users->StartRoutine(users->InitUserLessonDB());
        // Creating the table is a routine and finishes only when frames pass; without these steps
        // the tests would begin before the ready flag is set.
        frames.Step(2);
    }
    // db, users and the objects that tests create with new have no delete of their own; they end
    // here, while the engine and the folder still exist.
    void TearDown() override { engine.DestroyAllObjects(); }

    // The file the store is expected to use. Tests read and write it directly with SQL, so results
    // are checked independently of the store's own reading.
    QString File() const { return folder.File(QStringLiteral("my_stats.sqlite")); }
    int32_t Insert(const QString& name, QList<int32_t> words = {})
    {
        // The -1 is only a placeholder, since the store picks the id itself. The insert is a
        // routine, so a frame must pass before newestCreatedLessonId can be read; it is -1 after a
        // refused or failed insert.
        users->StartRoutine(users->UserLessonInsert(UserLesson(-1, name, std::move(words))));
        frames.Step(1);
        return users->newestCreatedLessonId;
    }
    // The word columns of a stored lesson, "NULL" for empty ones.
    QStringList Slots(int32_t id)
    {
        const auto rows = Rows(File(), QStringLiteral("SELECT * FROM user_lesson WHERE id = %1").arg(id));
        if (rows.empty())
            return {};
        // Skips the id and name columns, leaving the 20 word slots.
        return rows[0].mid(2);
    }
    // Fills a short list up to 20 entries with "NULL", so a comparison also proves that the
    // remaining slots are empty.
    static QStringList Expect(const QStringList& words)
    {
        QStringList s = words;
        while (s.size() < 20)
            s << QStringLiteral("NULL");
        return s;
    }

    TempDataFolder folder;
    Engine engine;
    SteppedDriver frames{engine, 0.1};
    DatabaseManager* db = nullptr;
    UserLessonManager* users = nullptr;
};

} // namespace

TEST_F(OwnLessons, FreshDatabaseHasAnEmptyTable)
{
    EXPECT_TRUE(db->userLessonsInit);
    EXPECT_EQ(users->GetUserLessonCount(), 0);
    EXPECT_TRUE(users->GetAllUserLessons().isEmpty());
    EXPECT_EQ(users->connectionString, QStringLiteral("URI=file:") + File());
    EXPECT_EQ(users->word_columns.size(), 20);
    // The letters a to t give the 20 slots; their order is the order in which slots are filled.
    EXPECT_EQ(users->word_columns.front(), QStringLiteral("word_a"));
    EXPECT_EQ(users->word_columns.back(), QStringLiteral("word_t"));
    EXPECT_GT(users->maxUserLessons, 0);
}

TEST_F(OwnLessons, InitLogsAndSetsTheFlagAfterAFrame)
{
    // SetUp has already set the flag, so it is cleared to see it being set again. This also runs
    // the initialisation over a table that exists.
    db->userLessonsInit = false;
    LogCapture log;
    users->StartRoutine(users->InitUserLessonDB());
    // Starting the routine is not enough; code that waits for the flag has to let a frame pass.
    EXPECT_FALSE(db->userLessonsInit);
    frames.Step(1);
    EXPECT_TRUE(db->userLessonsInit);
    const QString shown = File(); // as it is, with forward slashes
    EXPECT_EQ(log.Lines(), (QStringList{QStringLiteral("User Lesson DB Path: ") + shown, QStringLiteral("done initiating user lesson db")}));
}

TEST_F(OwnLessons, IdsAreTheSmallestUnused)
{
    struct Case {
        QList<int> stored;
        int chosen;
    };
    // Gaps are filled first: 0, 1, 3 gives 2, and 1, 2 gives 0. Only a row without gaps such as 0,
    // 1, 2 goes on to 3.
    const Case cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{1, 2}, 0}, {{0, 1, 2}, 3}};
    for (const Case& c : cases) {
        // The rows are written past the store, because its own inserts would not leave such gaps.
        Exec(File(), QStringLiteral("DELETE FROM user_lesson"));
        for (int id : c.stored)
            Exec(File(), QStringLiteral("INSERT INTO user_lesson (id, name) VALUES (%1, 'x')").arg(id));
        EXPECT_EQ(Insert(QStringLiteral("neu")), c.chosen);
        EXPECT_EQ(users->GetUserLessonFromId(c.chosen).name, QStringLiteral("neu"));
    }
    // Deleting lesson 0 of 0 and 1 gives 0 again.
    Exec(File(), QStringLiteral("DELETE FROM user_lesson"));
    EXPECT_EQ(Insert(QStringLiteral("a")), 0);
    EXPECT_EQ(Insert(QStringLiteral("b")), 1);
    users->UserLessonDelete(0);
    EXPECT_EQ(Insert(QStringLiteral("c")), 0);
    QStringList names;
    for (const UserLesson& l : users->GetAllUserLessons())
        names << l.name;
    // "c" was inserted last but took the free id 0, so it is listed before "b".
    EXPECT_EQ(names, (QStringList{QStringLiteral("c"), QStringLiteral("b")}));
}

TEST_F(OwnLessons, WordsFillTheFirstSlotsWithoutGaps)
{
    const int32_t id = Insert(QStringLiteral("Drei"), {5, 6, 7});
    EXPECT_EQ(Slots(id), Expect({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
    ASSERT_EQ(users->GetAllUserLessons().size(), 1);
    // The list read leaves out empty slots, so a lesson of three words compares equal to one built
    // with three.
    EXPECT_EQ(users->GetAllUserLessons()[0], UserLesson(id, QStringLiteral("Drei"), {5, 6, 7}));
    // The single read gives all 20 slots, an empty one as -1.
    const UserLesson one = users->GetUserLessonFromId(id);
    ASSERT_EQ(one.lessonWords.size(), 20);
    EXPECT_EQ(one.lessonWords.mid(0, 4), (QList<int32_t>{5, 6, 7, -1}));

    // Removing position 0 of 5, 6, 7.
    Lesson held(id, 1, QStringLiteral("Drei"), StatisticsLesson());
    // The delete takes a lesson object as well as a position, so held must list the same words as
    // the stored row.
    held.SetupLessonWords({LessonWords(5), LessonWords(6), LessonWords(7)});
    users->UserLessonUpdateDeleteWord(held, 0);
    EXPECT_EQ(Slots(id), Expect({QStringLiteral("6"), QStringLiteral("7")}));
    // A position that does not exist changes nothing.
    LogCapture log;
    // The row has changed since, so held is set up again to match it. With two words, position 2
    // is the first one past the end.
    held.SetupLessonWords({LessonWords(6), LessonWords(7)});
    users->UserLessonUpdateDeleteWord(held, 2);
    users->UserLessonUpdateDeleteWord(held, -1);
    EXPECT_EQ(Slots(id), Expect({QStringLiteral("6"), QStringLiteral("7")}));

    // Appending fills the next slot; the store does not check for repeats.
    users->UserLessonUpdateAddWord(id, 4711);
    users->UserLessonUpdateAddWord(id, 6);
    EXPECT_EQ(Slots(id), Expect({QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("4711"), QStringLiteral("6")}));

    const int32_t empty = Insert(QStringLiteral("Leer"));
    EXPECT_EQ(Slots(empty), Expect({}));
    // An unknown id gives a lesson with id -1, no name and no words at all, not the 20 entries of
    // -1 that an empty stored lesson has.
    EXPECT_EQ(users->GetUserLessonFromId(404), UserLesson(-1, QString(), {}));
}

TEST_F(OwnLessons, TwentyWordsAtMost)
{
    QList<int32_t> nineteen;
    QStringList expected;
    // Nineteen words leave exactly one slot, so the next add is the last that can succeed and the
    // one after it must be refused.
    for (int i = 0; i < 19; ++i) {
        nineteen << 100 + i;
        expected << QString::number(100 + i);
    }
    const int32_t id = Insert(QStringLiteral("Voll"), nineteen);
    users->UserLessonUpdateAddWord(id, 999);
    expected << QStringLiteral("999");
    EXPECT_EQ(Slots(id), expected); // word_t filled
    LogCapture log;
    users->UserLessonUpdateAddWord(id, 1000);
    // A full lesson is reported in the log and left as it was; no earlier word is pushed out.
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("too many words in lesson!")});
    EXPECT_EQ(Slots(id), expected);

    // Removing the last of 20 clears word_t only.
    Lesson held(id, 1, QStringLiteral("Voll"), StatisticsLesson());
    QList<LessonWords> twenty;
    for (const QString& w : expected)
        twenty << LessonWords(w.toInt());
    held.SetupLessonWords(twenty);
    // Index 19 is the last slot, where no later word can move up; the slot must become NULL rather
    // than keep its old value.
    users->UserLessonUpdateDeleteWord(held, 19);
    expected.last() = QStringLiteral("NULL");
    EXPECT_EQ(Slots(id), expected);

    // A lesson handed over with more than 20 words keeps the first 20.
    QList<int32_t> many;
    for (int i = 0; i < 25; ++i)
        many << i;
    const int32_t big = Insert(QStringLiteral("Groß"), many);
    // The new lesson has the highest id and is therefore last in the list.
    EXPECT_EQ(users->GetAllUserLessons().last().lessonWords, many.mid(0, 20));
    EXPECT_EQ(users->GetUserLessonFromId(big).lessonWords.size(), 20);
}

TEST_F(OwnLessons, NamesAreStoredAndReadBackUnchanged)
{
    // Quotes, comment marks and wildcards would change the statement or the match if a name were
    // pasted into SQL text. The blank and the empty name show that the store neither trims nor
    // refuses; cleaning names is left to its callers.
    const QStringList names = {
        QStringLiteral("Meine \"Lieblings\" Wörter"),
        QStringLiteral("Peter's Liste"),
        QStringLiteral("Obst, Gemüse, Brot"),
        QStringLiteral("100% sicher_"),
        QStringLiteral("x'); DROP TABLE user_lesson; --"),
        QStringLiteral("\" OR 1=1 --"),
        QStringLiteral("’Typografisch’ & @ ſ γ"),
        QStringLiteral("   "),
        QStringLiteral(""),
    };
    QList<int32_t> ids;
    for (const QString& n : names)
        ids << Insert(n, {1, 2, 3});
    const QList<UserLesson> all = users->GetAllUserLessons();
    ASSERT_EQ(all.size(), names.size());
    // The table starts empty, so ids rise in the order of insertion and entry i of the list
    // belongs to name i.
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(all[i].name, names[i]);
        EXPECT_EQ(users->GetUserLessonFromId(ids[i]).name, names[i]);
        EXPECT_EQ(all[i].lessonWords, (QList<int32_t>{1, 2, 3}));
    }
}

TEST_F(OwnLessons, TheLimitKeepsOwnIdsBelowTheContentsLessonIds)
{
    // Starting from an empty table, lesson i gets id i, so the ids run from 0 to maxUserLessons -
    // 1.
    for (int i = 0; i < users->maxUserLessons; ++i)
        EXPECT_EQ(Insert(QStringLiteral("L%1").arg(i), {1}), i);
    LogCapture log;
    // The refused insert must reset newestCreatedLessonId to -1; otherwise a caller would take the
    // previous lesson for the new one.
    EXPECT_EQ(Insert(QStringLiteral("zu viel"), {1}), -1);
    EXPECT_EQ(users->GetUserLessonCount(), users->maxUserLessons);
    EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("too many user lessons!")));
    for (const UserLesson& l : users->GetAllUserLessons()) {
        EXPECT_GE(l.id, 0);
        EXPECT_LT(l.id, users->maxUserLessons);
    }
}

TEST_F(OwnLessons, AnOwnLessonsCrownsNeverShowOnAContentLesson)
{
    // The content: the built fixture database when there is one, else a small one whose lesson
    // ids start at 100 like the shipped content's.
    QString content = BuiltFixtureDatabase();
    if (content.isEmpty()) {
        content = folder.File(QStringLiteral("my_database.sqlite"));
        CreateContentSchema(content);
        Exec(content, QStringLiteral(
            "INSERT INTO book VALUES (1, 1, 'Buch', 1);"
            "INSERT INTO chapter VALUES (1, 11, 1, 'Kapitel', 1);"
            "INSERT INTO lesson VALUES (1, 100, 1, 'Erste', 11), (2, 101, 2, 'Zweite', 11), (3, 109, 3, 'Dritte', 11);"));
    }
    // Only the content reader is pointed at this file; own lessons stay in the store's database.
    db->connectionString = sql::ConnectionStringFor(content);
    auto* stats = new StatisticsManager();
    stats->StartRoutine(stats->InitAllTables());
    // Creating the statistics tables is a routine as well and needs frames before crowns can be
    // written.
    frames.Step(6);

    // Every own lesson the store can hold earns crowns.
    for (int i = 0; i < users->maxUserLessons; ++i) {
        const int32_t id = Insert(QStringLiteral("Eigene %1").arg(i), {1, 2, 3, 4, 5, 6});
        // Fatal, because crowns for id -1 would say nothing about a clash.
        ASSERT_GE(id, 0);
        stats->StatsLessonUpdate(id, 2);
    }
    int contentLessons = 0;
    for (const Book& book : db->GetBookData()) {
        for (const Chapter& chapter : db->GetChaptersForBook(book.number)) {
            for (const Lesson& lesson : db->GetLessonForChapter(chapter.id)) {
                // Counted so that the test cannot pass just because the content held no lessons.
                ++contentLessons;
                // Crowns are looked up by lesson id alone, so the two id ranges must not overlap.
                // With the small content, whose lessons start at 100, maxUserLessons may be at
                // most 100.
                EXPECT_GE(lesson.id, users->maxUserLessons) << lesson.name.toStdString();
                // A default StatisticsLesson means that no crowns are recorded for this id.
                EXPECT_EQ(stats->StatsLessonQueryByLessonId(lesson.id), StatisticsLesson()) << lesson.id;
            }
        }
    }
    EXPECT_GT(contentLessons, 0);
}

TEST_F(OwnLessons, DropLeavesAnEmptyTable)
{
    Insert(QStringLiteral("weg"), {1});
    // Cleared so that the check below proves the drop also set up the table again.
    db->userLessonsInit = false;
    LogCapture log;
    users->DropUserLessonTable();
    frames.Step(1);
    EXPECT_TRUE(log.Contains(QStringLiteral("Dropped user_lesson table")));
    EXPECT_TRUE(db->userLessonsInit);
    EXPECT_EQ(users->GetUserLessonCount(), 0);
    // A new table starts with id 0 again; ids from before the drop are not remembered.
    EXPECT_EQ(Insert(QStringLiteral("neu")), 0);
}

TEST_F(OwnLessons, FailuresAreLoggedAndChangeNothing)
{
    // A fixed pattern instead of random bytes. It starts with byte 11, not with the "S" of an
    // SQLite header, so opening it gives "file is not a database".
    QByteArray junk(5000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 37 + 11) % 256);
    const QString broken = folder.File(QStringLiteral("broken.sqlite"));
    WriteBytes(broken, junk);
    LogCapture log;
    // From here on the store works on the broken file, which the operations below rely on for
    // their errors.
    users->StartRoutine(users->CreateUserLessonDB(QStringLiteral("broken.sqlite")));
    frames.Step(1);
    const QString nodb = QStringLiteral("file is not a database");
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (Setting up user lesson Database) ") + nodb));

    struct Op {
        const char* label;
        // True when the operation gave its default result. Those that return nothing just report
        // true, so for them the log line is the real check.
        std::function<bool()> returnsDefault;
    };
    Lesson held(0, 1, QStringLiteral("x"), StatisticsLesson());
    held.SetupLessonWords({LessonWords(1), LessonWords(2)});
    const std::vector<Op> ops = {
        {"GetAllUserLessons", [&] { return users->GetAllUserLessons().isEmpty(); }},
        {"GetUserLessonCount", [&] { return users->GetUserLessonCount() == 0; }},
        {"GeUserLessonFromId", [&] { return users->GetUserLessonFromId(0) == UserLesson(-1, QString(), {}); }},
        {"UserLessonInsert", [&] { return Insert(QStringLiteral("n"), {1}) == -1; }},
        {"UserLessonUpdateAddWord", [&] { users->UserLessonUpdateAddWord(0, 5); return true; }},
        {"UserLessonUpdateDeleteWord", [&] { users->UserLessonUpdateDeleteWord(held, 0); return true; }},
        {"Deleting user lesson", [&] { users->UserLessonDelete(0); return true; }},
    };
    for (const Op& op : ops) {
        // Without clearing, a message from an earlier operation could satisfy the check.
        log.Clear();
        EXPECT_TRUE(op.returnsDefault()) << op.label;
        EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (") + QString::fromLatin1(op.label) + QStringLiteral(") ") + nodb))
            << op.label << "\n" << log.Lines().join('\n').toStdString();
    }
    // The damaged file is neither repaired nor overwritten: after a create, three reads and four
    // changes, each byte is as before.
    EXPECT_EQ(ReadBytes(broken), junk);
}
