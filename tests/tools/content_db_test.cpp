// The content database build step and the content check: the shipped and the fixture database
// pass the check; broken tables are refused by the build or reported by the check.
#include "contentcheck.h"
#include "dbbuild.h"
#include "schema.h"
#include "tsv.h"

#include <content_version.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

using namespace genuvo::content;

namespace {

// The TablesCopy constructor reads one .tsv per name here and write() writes out what was read, so
// a table missing from this list would be absent from the temporary folder as well.
const QStringList kTableNames = {"dictionary", "book", "chapter", "lesson", "lesson_words", "settings", "ipa_generated", "gender_pairs"};

// Starts from the default options and sets only what the small fixture needs. The broken cases use
// the same options, so a complaint there comes from the change and not from the size of the
// fixture.
CheckOptions fixtureOptions()
{
    CheckOptions o;
    o.expectedVersion = kContentDatabaseVersion;
    o.minLessonWords = 5; // the fixture has one lesson too short to be played
    o.allowHiddenBooks = true;
    o.mixedGenderBooks = {1, 2};
    return o;
}

QString joinProblems(const QStringList &p) { return p.join(QLatin1Char('\n')); }

// Copies the fixture tables into a temporary folder, lets the caller change them, and builds.
class TablesCopy {
public:
    // EXPECT_TRUE and not ASSERT_TRUE, because GoogleTest's fatal assertions return from the
    // function and do not compile in a constructor. An unreadable table is reported and the loop
    // goes on with the next name.
    TablesCopy()
    {
        for (const QString &name : kTableNames) {
            Table t;
            QString error;
            EXPECT_TRUE(readTsv(QDir(QStringLiteral(GENUVO_FIXTURE_TABLES)).filePath(name + ".tsv"), t, error))
                << error.toStdString();
            tables_[name] = t;
        }
    }
    // Returns a reference into the map, so a test's change is what write() writes next. QMap
    // creates an empty table for an unknown name, so a misspelt name would leave the real tables
    // unchanged.
    Table &operator[](const QString &name) { return tables_[name]; }
    QString dir() const { return dir_.path(); }
    QString dbPath() const { return dir_.filePath(QStringLiteral("my_database.sqlite")); }
    // void because ASSERT_TRUE needs a function without a return value. A failed write ends this
    // function only; build() still goes on to the builder.
    void write()
    {
        for (auto it = tables_.begin(); it != tables_.end(); ++it) {
            QString error;
            ASSERT_TRUE(writeTsv(dir_.filePath(it.key() + ".tsv"), it.value(), error)) << error.toStdString();
        }
    }
    // Writes the tables anew before each build, so changes made between two calls take effect. The
    // output path stays the same, which lets MalformedTables watch what a failing build does to
    // the database of a successful one.
    bool build(QString &error)
    {
        write();
        BuildOptions b;
        b.tablesDir = dir();
        b.outputPath = dbPath();
        b.setVersion = kContentDatabaseVersion;
        return buildContentDatabase(b, error);
    }

private:
    // Deletes the folder with its tables and database when the object goes away, so a test must do
    // its checks while the TablesCopy lives.
    QTemporaryDir dir_;
    QMap<QString, Table> tables_;
};

// Reads one column by its position in SELECT *, not by its name, so the expectations also pin the
// order of the columns. A statement that does not compile gives an empty list, which then differs
// from the expected values.
QStringList queryColumn(const QString &db, const char *sql, int col)
{
    QStringList out;
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)));
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is still open. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

} // namespace

TEST(ContentDatabase, ShippedDatabasePassesTheCheck)
{
    CheckOptions o;
    o.expectedVersion = kContentDatabaseVersion;
    o.mixedGenderBooks = {1, 2, 3, 4, 5};
    const QStringList problems = checkContentDatabase(QStringLiteral(GENUVO_SHIPPED_DB), o);
    EXPECT_TRUE(problems.isEmpty()) << joinProblems(problems.mid(0, 40)).toStdString();
}

TEST(ContentDatabase, FixtureDatabasePassesTheCheck)
{
    const QStringList problems = checkContentDatabase(QStringLiteral(GENUVO_FIXTURE_DB), fixtureOptions());
    EXPECT_TRUE(problems.isEmpty()) << joinProblems(problems).toStdString();
}

TEST(ContentDatabase, ColumnsAndRowOrderAsTheReaderExpects)
{
    const QString db = QStringLiteral(GENUVO_FIXTURE_DB);
    // Herr: weak masculine, accusative singular is column 6, genitive singular column 10.
    const QStringList herr = queryColumn(db, "SELECT * FROM dictionary WHERE id = 26", 6)
                             + queryColumn(db, "SELECT * FROM dictionary WHERE id = 26", 10)
                             + queryColumn(db, "SELECT * FROM dictionary WHERE id = 26", 19);
    EXPECT_EQ(herr, (QStringList{"Herrn", "Herrn", "gentleman"}));
    // Lesson words come back in row order, not sorted by id, also through the lesson_ref index.
    EXPECT_EQ(queryColumn(db, "SELECT * FROM lesson_words WHERE lesson_ref = 100", 1),
              (QStringList{"1", "2", "6", "3", "4", "5", "7", "8", "9", "0"}));
    // Books in row order, and the setting's value in column 2.
    EXPECT_EQ(queryColumn(db, "SELECT * FROM book", 1), (QStringList{"1", "2", "15", "7", "9999"}));
    // SQLite reads a double-quoted word that names no column as a string, so "version" is the
    // value sought here.
    EXPECT_EQ(queryColumn(db, "SELECT * FROM settings WHERE setting = \"version\"", 2),
              QStringList{QString::number(kContentDatabaseVersion)});
    // Search order is row order: the lemma is not indexed in a way that LIKE would use.
    EXPECT_EQ(queryColumn(db, "SELECT * FROM dictionary WHERE lemma LIKE 'L%'", 1),
              (QStringList{"Löwe", "Leiter", "Leiter", "Leben"}));
}

// A change that still builds but that the check must report. expectedProblem is a part of the
// message, and other problems may stand beside it.
struct BrokenCase {
    const char *name;
    std::function<void(TablesCopy &)> change;
    const char *expectedProblem;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const BrokenCase &c, std::ostream *os) { *os << c.name; }

class BrokenContent : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsReported)
{
    TablesCopy t;
    GetParam().change(t);
    QString error;
    ASSERT_TRUE(t.build(error)) << error.toStdString();
    const QStringList problems = checkContentDatabase(t.dbPath(), fixtureOptions());
    EXPECT_TRUE(joinProblems(problems).contains(QLatin1String(GetParam().expectedProblem)))
        << "got: " << joinProblems(problems).toStdString();
}

// row is the position in the table counted from 0, not the word's id.
static void setDict(TablesCopy &t, int row, int col, const QString &v) { t["dictionary"].rows[size_t(row)][col] = v; }

// The row numbers below are positions in the fixture tables, so inserting or reordering fixture
// rows makes a case break something else than its name says.
INSTANTIATE_TEST_SUITE_P(
    Check, BrokenContent,
    testing::Values(
        BrokenCase{"GapInIds", [](TablesCopy &t) { setDict(t, 63, kColId, "64"); }, "without gaps"},
        BrokenCase{"DuplicateLemmaAndGender", [](TablesCopy &t) { setDict(t, 48, kColGenus, "0"); }, "occurs twice"},
        BrokenCase{"EmptySingular", [](TablesCopy &t) { setDict(t, 3, kColDatSg, ""); }, "empty singular form"},
        BrokenCase{"PartialPlural", [](TablesCopy &t) { setDict(t, 3, kColGenPl, ""); }, "3 of 4 plural forms"},
        BrokenCase{"GenderOutOfRange", [](TablesCopy &t) { setDict(t, 3, kColGenus, "3"); }, "has gender 3"},
        BrokenCase{"LessonWithMissingWord",
                   [](TablesCopy &t) { t["lesson_words"].rows[0][0] = "64"; }, "missing word 64"},
        BrokenCase{"WordTwiceInLesson",
                   [](TablesCopy &t) { t["lesson_words"].rows[1][0] = t["lesson_words"].rows[0][0]; }, "twice"},
        BrokenCase{"TwoGendersOfOneNounInALesson",
                   [](TablesCopy &t) { t["lesson_words"].rows.push_back({"48", "105"}); }, "See with two genders"},
        BrokenCase{"EmptyLesson",
                   [](TablesCopy &t) {
                       // Moves the words to lesson 110 rather than deleting them, so the words
                       // stay in use and only lesson 106 is emptied.
                       for (auto &r : t["lesson_words"].rows)
                           if (r[1] == "106")
                               r[1] = "110";
                   },
                   "lesson 106 has 0 words"},
        BrokenCase{"SingleGenderLessonInLevelBook",
                   [](TablesCopy &t) { t["lesson"].rows[7][3] = "101"; }, "lesson 108 of book 1 has only one gender"},
        BrokenCase{"TooLongLesson",
                   [](TablesCopy &t) {
                       // Lesson 100 has ten words in the fixture; ids 20 to 30 add eleven, which
                       // makes the 21 of the expected message.
                       for (int w = 20; w < 31; ++w)
                           t["lesson_words"].rows.push_back({QString::number(w), "100"});
                   },
                   "lesson 100 has 21 words"},
        BrokenCase{"MissingOwnLessonsChapter",
                   [](TablesCopy &t) { t["chapter"].rows[8][0] = "99993"; }, "chapter 99991 is missing"},
        BrokenCase{"MissingDynamicLesson",
                   [](TablesCopy &t) { t["lesson"].rows.pop_back(); }, "lesson 999923 is missing"},
        BrokenCase{"LessonIdAboveContentRange",
                   [](TablesCopy &t) { t["lesson"].rows[0][0] = "99995"; }, "outside 1..99990"},
        BrokenCase{"ChapterOfMissingBook",
                   [](TablesCopy &t) { t["chapter"].rows[0][3] = "3"; }, "missing book 3"}),
    [](const testing::TestParamInfo<BrokenCase> &i) { return std::string(i.param.name); });

TEST(ContentDatabase, VersionMismatchIsReported)
{
    CheckOptions o = fixtureOptions();
    o.expectedVersion = kContentDatabaseVersion + 1;
    EXPECT_TRUE(joinProblems(checkContentDatabase(QStringLiteral(GENUVO_FIXTURE_DB), o)).contains("the app expects"));
}

// Unlike a BrokenCase, this change must already be refused by the build. change gets only the
// table named in table, and expectedError is a part of the error text.
struct MalformedCase {
    const char *name;
    const char *table;
    std::function<void(Table &)> change;
    const char *expectedError;
};
void PrintTo(const MalformedCase &c, std::ostream *os) { *os << c.name; }

class MalformedTables : public testing::TestWithParam<MalformedCase> {};

// A malformed table fails the build with a message naming it, and leaves the previous database
// in place instead of a half-written one.
TEST_P(MalformedTables, FailTheBuildAndKeepThePreviousDatabase)
{
    TablesCopy t;
    QString error;
    ASSERT_TRUE(t.build(error)) << error.toStdString();
    const QFileInfo before(t.dbPath());
    const qint64 sizeBefore = before.size();
    GetParam().change(t[QLatin1String(GetParam().table)]);
    EXPECT_FALSE(t.build(error));
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().expectedError))) << error.toStdString();
    // A new QFileInfo, because an existing one may return the size it read before.
    EXPECT_EQ(QFileInfo(t.dbPath()).size(), sizeBefore);
    EXPECT_FALSE(QFile::exists(t.dbPath() + ".tmp"));
    EXPECT_TRUE(checkContentDatabase(t.dbPath(), fixtureOptions()).isEmpty());
}

// 4294967396 is 2^32 + 100: cut to 32 bits it would pass as lesson 100, so it has to be refused
// instead of wrapped. Data rows are counted from 1 in the message, so the change in rows[2] is
// reported as row 3.
INSTANTIATE_TEST_SUITE_P(
    Build, MalformedTables,
    testing::Values(
        MalformedCase{"WrongHeader", "dictionary", [](Table &d) { d.header.swapItemsAt(4, 5); }, "header"},
        MalformedCase{"TextInIntegerColumn", "lesson_words", [](Table &d) { d.rows[3][0] = "4a"; }, "not an integer"},
        MalformedCase{"EmptyInteger", "dictionary", [](Table &d) { d.rows[2][kColGenus] = ""; }, "not an integer"},
        MalformedCase{"DuplicateId", "dictionary", [](Table &d) { d.rows[2][kColId] = "1"; }, "dictionary.tsv row 3"},
        MalformedCase{"IntegerBeyond32Bit", "lesson", [](Table &d) { d.rows[0][0] = "4294967396"; }, "not an integer"}),
    [](const testing::TestParamInfo<MalformedCase> &i) { return std::string(i.param.name); });

TEST(ContentTables, ShortRowAndInvalidUtf8AreRefused)
{
    QTemporaryDir dir;
    const struct {
        QByteArray bytes;
        const char *expected;
    } cases[] = {{"a\tb\n1\t2\n3\n", ":3: 1 fields, header has 2"},
                 {"a\tb\n1\t\xc3\x28\n", "not valid UTF-8"},
                 {"", "empty file"}};
    for (const auto &c : cases) {
        const QString path = dir.filePath("t.tsv");
        QFile f(path);
        // The same path serves all cases, so Truncate removes what the last one wrote.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        Table t;
        QString error;
        EXPECT_FALSE(readTsv(path, t, error));
        EXPECT_TRUE(error.contains(QLatin1String(c.expected))) << error.toStdString();
    }
}

TEST(ContentTables, WriterKeepsColumnsAligned)
{
    QTemporaryDir dir;
    // A tab or line break inside a field would split the row when read back. Both come back as one
    // space, and the spaces at the end of the field are gone. The empty first field of the second
    // row keeps its place, so that row still has two columns.
    Table t{{"a", "b"}, {{"x\ty", "line\nbreak  "}, {"", "ü"}}};
    QString error;
    ASSERT_TRUE(writeTsv(dir.filePath("t.tsv"), t, error));
    Table back;
    ASSERT_TRUE(readTsv(dir.filePath("t.tsv"), back, error)) << error.toStdString();
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0], (QStringList{"x y", "line break"}));
    EXPECT_EQ(back.rows[1], (QStringList{"", "ü"}));
}
