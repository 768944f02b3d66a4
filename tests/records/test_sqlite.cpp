// The SQLite layer: connection strings, the connection's LIKE, double-quoted literals, typed
// column reads, and release of statements and connections when operations fail.
#include "content/content_fixture.h"
#include "platform/sqlite.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace gv;
using gv::test::TempDataFolder;

namespace {

int OpenFileDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

struct LikeCase {
    const char* pattern;
    const char* text;
    bool match;
};

const LikeCase kLikeCases[] = {
    // ASCII letters fold both ways
    {"haus%", "Hausaufgabe", true},
    {"%AUFGABE", "Hausaufgabe", true},
    // umlauts fold: lowercase typing finds capitalised nouns
    {"über%", "Überfall", true},
    {"ÜBER%", "überall", true},
    {"ärger%", "Ärger", true},
    {"%ÖL%", "Erdöl", true},
    {"öl%", "Erdöl", false},
    // other letters the input filters admit
    {"é%", "École", true},
    {"%Ñ%", "Piñata", true},
    {"œ%", "Œuvre", true},
    {"ł%", "Łódź", true},
    {"\u03B2%", "\u0392eta", true}, // Greek small and capital beta
    {"%γ%", "ΓΓ", true},
    {"č%", "Čevapčići", true},
    // ß stays one letter: no expansion to "ss", but it matches itself and the capital sharp s
    {"%ß%", "Fuß", true},
    {"straße", "STRASSE", false},
    {"%ß", "FU\u1E9E", true},
    // wildcards
    {"a_c", "abc", true},
    {"a_c", "ac", false},
    {"_", "ä", true},          // one character, not one byte
    {"%", "", true},
    {"_", "", false},
    {"a%b%c", "aXXbYYc", true},
    {"a%b%c", "aXXcYYb", false},
    {"%%x", "x", true},
    // no match on a part
    {"haus", "Hausaufgabe", false},
    // quotes and apostrophes are ordinary characters
    {"%'n'%", "Rock'n'Roll", true},
    {"%\"z%", "\"Zitat\"", true},
};

} // namespace

TEST(SqliteLayer, LikeFoldsCaseForUmlautsAndAdmittedLetters)
{
    for (const LikeCase& c : kLikeCases) {
        EXPECT_EQ(sql::LikeMatch(c.pattern, c.text), c.match) << c.pattern << " LIKE " << c.text;
        EXPECT_EQ(sql::LikePattern(c.pattern).Matches(c.text), c.match) << c.pattern << " LIKE " << c.text;
    }
}

TEST(SqliteLayer, ConnectionUsesTheSameLikeInSql)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    sql::Connection c(sql::ConnectionStringFor(path));
    for (const LikeCase& lc : kLikeCases) {
        sql::Statement s(c, QStringLiteral("SELECT ?1 LIKE ?2"));
        s.BindText(1, QString::fromUtf8(lc.text));
        s.BindText(2, QString::fromUtf8(lc.pattern));
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.GetInt32(0), lc.match ? 1 : 0) << lc.pattern << " LIKE " << lc.text;
    }
    // ESCAPE makes a wildcard literal; NULL stays NULL.
    sql::Statement e(c, QStringLiteral("SELECT '100%' LIKE '100!%' ESCAPE '!', '1000' LIKE '100!%' ESCAPE '!', NULL LIKE 'a'"));
    ASSERT_TRUE(e.Step());
    EXPECT_EQ(e.GetInt32(0), 1);
    EXPECT_EQ(e.GetInt32(1), 0);
    EXPECT_TRUE(e.IsNull(2));
    // A bad ESCAPE is a statement failure, not a crash.
    EXPECT_THROW(
        {
            sql::Statement bad(c, QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'xy'"));
            bad.Step();
        },
        sql::Error);
}

TEST(SqliteLayer, ConnectionStringNamesAPlainPath)
{
    EXPECT_EQ(sql::ConnectionStringFor(QStringLiteral("/a/b.sqlite")), QStringLiteral("URI=file:/a/b.sqlite"));
    EXPECT_EQ(sql::PathFromConnectionString(QStringLiteral("URI=file:/a/b.sqlite")), QStringLiteral("/a/b.sqlite"));

    TempDataFolder dir;
    // A path with characters that mean something in SQLite URIs is still a plain path.
    const QString path = dir.File(QStringLiteral("odd?name#1.sqlite"));
    {
        sql::Connection c(sql::ConnectionStringFor(path));
        c.Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    }
    EXPECT_TRUE(QFile::exists(path));

    EXPECT_THROW(sql::Connection{QString()}, sql::Error);
    EXPECT_THROW(sql::Connection(QStringLiteral("URI=file:")), sql::Error);
    EXPECT_THROW(sql::Connection(sql::ConnectionStringFor(dir.Path() + QStringLiteral("/missing/dir/x.sqlite"))), sql::Error);
}

TEST(SqliteLayer, DoubleQuotedLiteralsAreAccepted)
{
    TempDataFolder dir;
    sql::Connection c(sql::ConnectionStringFor(dir.File(QStringLiteral("t.sqlite"))));
    c.Execute(QStringLiteral("CREATE TABLE t (id INTEGER, name TEXT); INSERT INTO t VALUES (12, 'a'), (7, 'b'), (40, 'c');"));
    sql::Statement s(c, QStringLiteral("SELECT name FROM t WHERE id IN (\"40\",\"12\") ORDER BY id"));
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.GetText(0), QStringLiteral("a"));
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.GetText(0), QStringLiteral("c"));
    EXPECT_FALSE(s.Step());
}

TEST(SqliteLayer, TypedReadsAndNullTests)
{
    TempDataFolder dir;
    sql::Connection c(sql::ConnectionStringFor(dir.File(QStringLiteral("t.sqlite"))));
    sql::Statement s(c, QStringLiteral("SELECT 5, NULL, 'Straße', 4294967296, 'x', 2.5"));
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.GetInt32(0), 5);
    EXPECT_EQ(s.GetText(0), QStringLiteral("5"));
    EXPECT_TRUE(s.IsNull(1));
    EXPECT_EQ(s.GetInt32OrZero(1), 0);
    EXPECT_EQ(s.GetTextOrEmpty(1), QString());
    EXPECT_THROW(s.GetInt32(1), sql::Error);
    EXPECT_THROW(s.GetText(1), sql::Error);
    EXPECT_EQ(s.GetText(2), QStringLiteral("Straße"));
    EXPECT_THROW(s.GetInt32(3), sql::Error); // beyond 32 bits
    EXPECT_THROW(s.GetInt32(4), sql::Error); // text
    EXPECT_THROW(s.GetInt32(5), sql::Error); // real
    EXPECT_THROW(s.GetInt32(6), sql::Error); // no such column
    EXPECT_FALSE(s.Step());

    // Both ends of the 32-bit range read; one past either end is refused.
    sql::Statement range(c, QStringLiteral("SELECT 2147483647, -2147483648, 2147483648, -2147483649"));
    ASSERT_TRUE(range.Step());
    EXPECT_EQ(range.GetInt32(0), INT32_MAX);
    EXPECT_EQ(range.GetInt32(1), INT32_MIN);
    EXPECT_THROW(range.GetInt32(2), sql::Error);
    EXPECT_THROW(range.GetInt32(3), sql::Error);
}

TEST(SqliteLayer, BoundTextIsNeverSql)
{
    TempDataFolder dir;
    sql::Connection c(sql::ConnectionStringFor(dir.File(QStringLiteral("t.sqlite"))));
    c.Execute(QStringLiteral("CREATE TABLE t (name TEXT)"));
    const QString evil = QStringLiteral("x'); DROP TABLE t; -- \"%_");
    {
        sql::Statement ins(c, QStringLiteral("INSERT INTO t (name) VALUES (@name)"));
        ins.BindText("@name", evil);
        EXPECT_EQ(ins.Run(), 1);
    }
    sql::Statement s(c, QStringLiteral("SELECT name FROM t"));
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.GetText(0), evil);
}

TEST(SqliteLayer, NotADatabaseFailsAtTheFirstStatementAndLeavesTheFile)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("junk.sqlite"));
    const QByteArray junk(4096, 'J');
    gv::test::WriteBytes(path, junk);
    try {
        sql::Connection c(sql::ConnectionStringFor(path));
        c.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t (x INTEGER)"));
        FAIL() << "expected a failure";
    } catch (const sql::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("file is not a database"));
    }
    EXPECT_EQ(gv::test::ReadBytes(path), junk);
}

TEST(SqliteLayer, FailuresReleaseStatementsAndConnections)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (NULL);"));
    const int before = OpenFileDescriptors();
    for (int i = 0; i < 200; ++i) {
        try {
            sql::Connection c(sql::ConnectionStringFor(path));
            sql::Statement s(c, QStringLiteral("SELECT x FROM t"));
            while (s.Step())
                s.GetInt32(0); // throws at the NULL row, mid-read
        } catch (const sql::Error&) {
        }
        try {
            sql::Connection c(sql::ConnectionStringFor(path));
            sql::Statement s(c, QStringLiteral("SELECT * FROM no_such_table"));
        } catch (const sql::Error&) {
        }
    }
    EXPECT_EQ(OpenFileDescriptors(), before);
    // Nothing holds the file: it can be replaced and read at once.
    ASSERT_TRUE(QFile::remove(path));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER)"));
}

// --- Kept connections and cached statements -------------------------------------------------------

namespace {

int32_t ReadX(const QString& path)
{
    sql::Connection c(sql::ConnectionStringFor(path));
    return sql::LastInt32(c, QStringLiteral("SELECT x FROM t"), -1);
}

// A new database file with t(x) holding x, renamed over `path` (as the content copy and the file
// writes of the app replace a file).
void ReplaceByRename(const QString& path, int x)
{
    const QString fresh = path + QStringLiteral(".new");
    QFile::remove(fresh);
    {
        sql::Connection c(sql::ConnectionStringFor(fresh));
        c.Execute(QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (%1);").arg(x));
    }
    ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

} // namespace

TEST(SqliteKeptConnections, OneOpenPerFileForManyOperations)
{
    TempDataFolder dir;
    const QString content = dir.File(QStringLiteral("content.sqlite"));
    const QString user = dir.File(QStringLiteral("user.sqlite"));
    gv::test::Exec(content, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (7);"));
    gv::test::Exec(user, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (8);"));
    const sql::ConnectionSettings store{.memoryMap = false, .persistentJournal = true};
    ReadX(content);
    {
        sql::Connection c(sql::ConnectionStringFor(user), store);
    }
    const sql::ConnectionCounters before = sql::Counters();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ReadX(content), 7);
        sql::Connection c(sql::ConnectionStringFor(user), store);
        c.Execute(QStringLiteral("UPDATE t SET x = x + 1"));
    }
    const sql::ConnectionCounters after = sql::Counters();
    EXPECT_EQ(after.opens, before.opens) << "every operation reuses the connection of its file";
    EXPECT_EQ(after.reuses - before.reuses, 200);
    // The same statement text is compiled once and then taken from the cache.
    EXPECT_EQ(after.cacheHits - before.cacheHits, 100);
    EXPECT_EQ(ReadX(user), 108);
}

TEST(SqliteKeptConnections, CachedStatementStartsWithoutTheLastBindingsAndRows)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3);"));
    const QString text = QStringLiteral("SELECT x FROM t WHERE x >= ?1 ORDER BY x");
    {
        sql::Connection c(sql::ConnectionStringFor(path));
        sql::Statement s(c, text);
        s.BindInt(1, 2);
        ASSERT_TRUE(s.Step()); // left in the middle of its rows
        EXPECT_EQ(s.GetInt32(0), 2);
    }
    const int64_t hits = sql::Counters().cacheHits;
    sql::Connection c(sql::ConnectionStringFor(path));
    sql::Statement s(c, text);
    EXPECT_EQ(sql::Counters().cacheHits, hits + 1);
    // Unbound again: ?1 is NULL, so no row matches (as for a freshly compiled statement).
    EXPECT_FALSE(s.Step());
}

// Look-ups by id differ only in their last number: they share one compiled statement, with the
// number bound, and read exactly the rows the literal reads (also against a text column, and for
// negative numbers); texts that cannot take it (a pragma, two statements) run as they are.
TEST(SqliteKeptConnections, TrailingNumberIsBoundAndReadsTheSameRows)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER, s TEXT); "
                                        "INSERT INTO t VALUES (5, '5'), (6, '06'), (-2, '-2'), (7, 'x');"));
    struct Case {
        const char* text;
        std::vector<int> xs; // the rows' x in row order
    };
    const Case cases[] = {
        {"SELECT x FROM t WHERE x = 5", {5}},
        {"SELECT x FROM t WHERE x = 6;", {6}},
        {"SELECT x FROM t WHERE x =-2 ;  ", {-2}},
        {"SELECT x FROM t WHERE s = 5", {5}},   // text column: the number compares as its text
        {"SELECT x FROM t WHERE s = 6", {}},    // "06" is not the text of 6
        {"SELECT x FROM t WHERE x >= 6", {6, 7}},
        {"SELECT x FROM t WHERE x = 99", {}},
    };
    sql::Connection c(sql::ConnectionStringFor(path));
    for (int round = 0; round < 2; ++round) {
        for (const Case& tc : cases) {
            SCOPED_TRACE(tc.text);
            sql::Statement s(c, QString::fromUtf8(tc.text));
            std::vector<int> xs;
            while (s.Step())
                xs.push_back(s.GetInt32(0));
            EXPECT_EQ(xs, tc.xs);
        }
    }
    const int64_t prepares = sql::Counters().prepares;
    for (int id = 0; id < 20; ++id) {
        sql::Statement s(c, QStringLiteral("SELECT x FROM t WHERE x = %1").arg(id));
        while (s.Step()) {
        }
    }
    EXPECT_EQ(sql::Counters().prepares, prepares) << "twenty ids, no new compilation";

    c.Execute(QStringLiteral("PRAGMA user_version = 7"));
    sql::Statement pragma(c, QStringLiteral("PRAGMA user_version = 8"));
    pragma.Run();
    EXPECT_EQ(sql::LastInt32(c, QStringLiteral("PRAGMA user_version"), -1), 8);
    sql::Statement two(c, QStringLiteral("UPDATE t SET x = x + 1 WHERE x = 7; SELECT 1 = 1"));
    EXPECT_EQ(two.Run(), 1);
    EXPECT_EQ(sql::LastInt32(c, QStringLiteral("SELECT max(x) FROM t"), -1), 8);
}

TEST(SqliteKeptConnections, FileReplacedByRenameIsOpenedAfresh)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    ReplaceByRename(path, 1);
    EXPECT_EQ(ReadX(path), 1);
    ReplaceByRename(path, 2);
    const sql::ConnectionCounters before = sql::Counters();
    EXPECT_EQ(ReadX(path), 2) << "the new file's content, not the kept connection's";
    EXPECT_EQ(sql::Counters().reopens, before.reopens + 1);
    EXPECT_EQ(sql::Counters().opens, before.opens + 1);
    EXPECT_EQ(ReadX(path), 2);
    EXPECT_EQ(sql::Counters().opens, before.opens + 1) << "and kept from then on";

    // Removed: the next connection creates the file again, as a fresh open does.
    ASSERT_TRUE(QFile::remove(path));
    try {
        ReadX(path);
        FAIL() << "expected a failure";
    } catch (const sql::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no such table: t"));
    }
    EXPECT_TRUE(QFile::exists(path));
    // Rewritten in place by someone else (another size): opened afresh, never read through a
    // stale cache or a mapping of pages that are gone.
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (3);"));
    EXPECT_EQ(ReadX(path), 3);
    gv::test::WriteBytes(path, QByteArray(12000, 'J'));
    try {
        ReadX(path);
        FAIL() << "expected a failure";
    } catch (const sql::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("file is not a database"));
    }
}

TEST(SqliteKeptConnections, NestedConnectionsAreSeparateAndOpenTransactionsRollBack)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1);"));
    {
        sql::Connection writer(sql::ConnectionStringFor(path));
        writer.Execute(QStringLiteral("BEGIN IMMEDIATE; UPDATE t SET x = 2;"));
        // A second Connection while the first is in use is a connection of its own: it does not
        // see the uncommitted write.
        EXPECT_EQ(ReadX(path), 1);
        // The writer goes without COMMIT (as when a step between BEGIN and COMMIT throws).
    }
    EXPECT_EQ(ReadX(path), 1) << "the open transaction was rolled back";
    sql::Connection c(sql::ConnectionStringFor(path));
    EXPECT_EQ(c.Execute(QStringLiteral("UPDATE t SET x = 5")), 1) << "and the file is not left locked";
    EXPECT_EQ(ReadX(path), 5);
}

TEST(SqliteKeptConnections, SchemaChangesFailCachedStatementsWhereFreshOnesFail)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1);"));
    EXPECT_EQ(ReadX(path), 1); // "SELECT x FROM t" is cached now
    gv::test::Exec(path, QStringLiteral("DROP TABLE t"));
    sql::Connection c(sql::ConnectionStringFor(path));
    try {
        sql::Statement s(c, QStringLiteral("SELECT x FROM t"));
        FAIL() << "the statement was made for a table that is gone";
    } catch (const sql::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no such table: t"));
    }
    // A column added later is seen by the statement of the same text.
    c.Execute(QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (4);"));
    EXPECT_EQ(ReadX(path), 4);
    c.Execute(QStringLiteral("ALTER TABLE t ADD COLUMN y INTEGER DEFAULT 9"));
    sql::Statement all(c, QStringLiteral("SELECT * FROM t"));
    ASSERT_TRUE(all.Step());
    EXPECT_EQ(all.ColumnCount(), 2);
    EXPECT_EQ(all.GetInt32(1), 9);
}

TEST(SqliteKeptConnections, StatementOutlivingItsConnectionStillWorks)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (6);"));
    sql::Statement s = [&] {
        sql::Connection c(sql::ConnectionStringFor(path));
        return c.Prepare(QStringLiteral("SELECT x FROM t"));
    }();
    // Meanwhile another operation on the file gets a connection that is not the statement's.
    EXPECT_EQ(ReadX(path), 6);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.GetInt32(0), 6);
}

TEST(SqliteKeptConnections, ThreadsShareTheFileSafely)
{
    TempDataFolder dir;
    const QString path = dir.File(QStringLiteral("t.sqlite"));
    gv::test::Exec(path, QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1);"));
    std::atomic<int> wrong{0};
    auto reader = [&] {
        for (int i = 0; i < 300; ++i)
            if (ReadX(path) != 1)
                ++wrong;
    };
    std::thread a(reader), b(reader);
    reader();
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}
