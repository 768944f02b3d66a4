// The SQLite layer: connection strings, the connection's LIKE, double-quoted literals, typed
// column reads, and release of statements and connections when operations fail.
#include "content/content_fixture.h"
#include "platform/sqlite.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
