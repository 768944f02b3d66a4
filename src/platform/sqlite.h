#pragma once
// A small RAII layer over the SQLite C library.
//
// Conventions of the stores built on it: every operation makes a Connection from a connection
// string ("URI=file:" followed by the file's path), prepares one Statement, reads rows by column
// position and lets both go out of scope, so statement and connection are released in every
// case, also when a step throws. Failures are thrown as sql::Error carrying SQLite's message; each
// store operation catches them itself, logs one line and returns its default result, so no
// exception ever leaves a store.
//
// Opening a file, reading its schema and preparing statements costs far more than most of the
// operations themselves, so a Connection is a short lease of a long-lived one:
//  - one open SQLite connection per file (and ConnectionSettings) is kept for the life of the
//    process and handed to the next Connection made for the same file; a Connection made while
//    that one is in use (nested, or on another thread) gets a connection of its own, as before;
//  - a Statement takes a prepared statement of the same text from that connection's cache when
//    there is one, and gives it back reset and with its bindings cleared; a text without
//    parameters that ends in "= <integer>" (the look-ups by id) is cached with that number as a
//    bound parameter, so look-ups of different ids share one compiled statement;
//  - before a kept connection is handed out again, the file is compared with what it was when the
//    connection was last given back (device, inode, size, modification and change times): a file
//    replaced by renaming another over it (the content copy, an import), removed, truncated or
//    written by anyone else is opened afresh, so the next operation sees the file as it is now;
//  - a transaction left open by a Connection (a failure between BEGIN and COMMIT) is rolled back
//    when the Connection goes, as closing the connection did.
// Statement texts, results and error messages are the same as with a connection of its own.
//
// Every connection
//  - is opened read-write and created when missing (a plain path, not an SQLite URI),
//  - accepts double-quoted string literals in DML and DDL (SQLITE_DBCONFIG_DQS_DML/DDL), which
//    the id lists ("12","7") rely on,
//  - has its own LIKE: case-insensitive for A-Z and for the accented, Greek and other letters the
//    app's input filters admit (umlauts included), "%" and "_" as wildcards, an optional ESCAPE.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace gv::sql {

class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

inline constexpr std::string_view kConnectionPrefix = "URI=file:";

// "URI=file:" + path.
QString ConnectionStringFor(const QString& path);
// The path of a connection string (the prefix stripped); the text itself when it has no prefix.
QString PathFromConnectionString(const QString& connectionString);

class Statement;

// Settings of one connection that a store chooses for its file (the defaults suit every file).
struct ConnectionSettings {
    // Reads the file through a memory map of up to 256 MiB (given up while the kept connection
    // waits for its next lease). Off by default: a kept connection keeps its page cache between
    // operations, so look-ups find their pages there, and a scan of a large file (the
    // dictionary) through the page cache costs about the same as through a map, while the map
    // would make every page it touched resident (31 MB at start-up for the search index).
    bool memoryMap = false;
    // journal_mode=PERSIST: the rollback journal stays beside the file between transactions and
    // a commit ends by zeroing and syncing its header, instead of creating the journal for each
    // write transaction and deleting it at the commit (the deletion is not synced, so a power cut
    // right after a commit could bring the journal back and roll the commit back). The journal is
    // cut back to journalSizeLimit bytes after a commit that made it larger. The file's format
    // stays the same; connections without this setting work on the same file as before. A file
    // that a tool put into WAL mode is taken back to a rollback journal (its WAL checkpointed
    // into it) when no other connection has it open.
    bool persistentJournal = false;
    int64_t journalSizeLimit = 1 << 20;

    bool operator==(const ConnectionSettings&) const = default;
};

namespace detail {
struct KeptConnection; // the long-lived SQLite connection behind Connection (sqlite.cpp)
}

class Connection {
public:
    // Takes the kept connection of the file named by the connection string, or opens it. Throws
    // Error when the string names no file or the file cannot be opened. (A file that is not a
    // database fails at its first statement.)
    explicit Connection(const QString& connectionString, const ConnectionSettings& settings = {});
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Prepares the (first) statement of sql. Throws Error.
    Statement Prepare(const QString& sql);

    // Runs every statement in sql to its end and returns the number of rows they changed
    // (0 for schema statements). Throws Error.
    int Execute(const QString& sql);

    sqlite3* Handle() const { return db_; }

private:
    friend class Statement;
    void Release();
    std::shared_ptr<detail::KeptConnection> kept_;
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Connection& connection, const QString& sql); // throws Error
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1 ("?1", or "@name" in order of appearance).
    void BindText(int parameter, const QString& value);
    void BindText(const char* parameterName, const QString& value); // e.g. "@name"
    void BindInt(int parameter, int64_t value);
    void BindNull(int parameter);

    // Advances to the next row: true when a row is available, false when the statement is done.
    // Throws Error on failure.
    bool Step();
    // Runs the statement to its end; returns the rows it changed.
    int Run();

    int ColumnCount() const;
    bool IsNull(int column) const;
    // A 32-bit integer column. Throws Error for NULL, a non-integer value or one outside 32 bits.
    int32_t GetInt32(int column) const;
    // A text column (numbers are given as their text). Throws Error for NULL.
    QString GetText(int column) const;
    // The UTF-8 bytes of a text column without conversion (valid until the next Step).
    std::string_view GetTextUtf8(int column) const;

    // The NULL tests of the readers: NULL reads as 0 / as the empty text.
    int32_t GetInt32OrZero(int column) const { return IsNull(column) ? 0 : GetInt32(column); }
    QString GetTextOrEmpty(int column) const { return IsNull(column) ? QString() : GetText(column); }

    sqlite3_stmt* Handle() const { return stmt_; }

private:
    void CheckColumn(int column) const;
    void Release();
    std::shared_ptr<detail::KeptConnection> kept_; // keeps the connection while the statement lives
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QByteArray text_; // the statement's text: its key in the connection's cache
};

// How the connections were kept so far in this process (for tests and benchmarks).
struct ConnectionCounters {
    int64_t opens = 0;        // SQLite connections opened
    int64_t reuses = 0;       // Connections that got a kept connection
    int64_t reopens = 0;      // kept connections dropped because their file had changed
    int64_t prepares = 0;     // statements compiled
    int64_t cacheHits = 0;    // Statements that got a cached prepared statement
};
ConnectionCounters Counters();
// Closes every kept connection that is not in use (a later Connection opens the file again).
void CloseIdleConnections();

// Runs a query and gives column 0 of its last row as a 32-bit integer, or fallback when it gives no
// row (the readers' "read each row, keep the last value"). Throws Error like Statement.
int32_t LastInt32(Connection& connection, const QString& sql, int32_t fallback);

// A compiled LIKE pattern, for matching many texts outside SQL the same way the connection's
// LIKE does (see LikeMatch).
class LikePattern {
public:
    explicit LikePattern(std::string_view pattern, char32_t escape = 0);
    ~LikePattern();
    LikePattern(LikePattern&&) noexcept;
    LikePattern& operator=(LikePattern&&) noexcept;
    bool Matches(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The LIKE used on every connection, for use outside SQL: does text match pattern? Case folds
// as described above; "%" any run, "_" one character; escape (0 = none) makes the next pattern
// character literal. Both texts UTF-8.
bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape = 0);

// Case folding of one code point as the LIKE does it.
char32_t FoldCase(char32_t c);

} // namespace gv::sql
