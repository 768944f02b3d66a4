#include "sqlite.h"

#include <QChar>
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace gv::sql {

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

QString ConnectionStringFor(const QString& path)
{
    return QString::fromLatin1(kConnectionPrefix.data(), qsizetype(kConnectionPrefix.size())) + path;
}

QString PathFromConnectionString(const QString& connectionString)
{
    const QLatin1StringView prefix(kConnectionPrefix.data(), qsizetype(kConnectionPrefix.size()));
    if (connectionString.startsWith(prefix))
        return connectionString.mid(prefix.size());
    return connectionString;
}

// ---------------------------------------------------------------------------------------------
// Case folding and the LIKE of every connection.

char32_t FoldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    // Simple Unicode case folding: Ä->ä, Ö->ö, Ü->ü, ẞ->ß, ſ->s, É->é, Œ->œ, Ł->ł, Β->β, ...
    return QChar::toCaseFolded(c);
}

namespace {

// Decodes one UTF-8 sequence at s[i] (advancing i). Malformed bytes are taken one by one as
// Latin-1, so nothing ever fails here.
char32_t DecodeUtf8(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; }
    else { ++i; return b0; }
    if (i + size_t(extra) >= s.size()) {
        ++i;
        return b0;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return c;
}

// A compiled pattern: folded code points, with the wildcards marked.
constexpr char32_t kAnyRun = 0xFFFFFFFF; // "%"
constexpr char32_t kAnyOne = 0xFFFFFFFE; // "_"

struct Pattern {
    std::vector<char32_t> items;
};

Pattern Compile(std::string_view pattern, char32_t escape)
{
    Pattern p;
    p.items.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char32_t c = DecodeUtf8(pattern, i);
        if (escape != 0 && c == escape) {
            if (i < pattern.size())
                p.items.push_back(FoldCase(DecodeUtf8(pattern, i)));
            // A trailing escape character matches nothing more (as in SQLite).
            else
                p.items.push_back(kAnyOne - 1);
            continue;
        }
        if (c == '%') {
            if (p.items.empty() || p.items.back() != kAnyRun)
                p.items.push_back(kAnyRun);
        } else if (c == '_') {
            p.items.push_back(kAnyOne);
        } else {
            p.items.push_back(FoldCase(c));
        }
    }
    return p;
}

// Classic wildcard match with a single back-track point (the last "%"); linear for the usual
// patterns "x%" and "%x%".
bool Match(const Pattern& p, const char32_t* text, size_t n)
{
    const auto& items = p.items;
    const size_t m = items.size();
    size_t pi = 0, ti = 0;
    size_t starP = size_t(-1), starT = 0;
    while (ti < n) {
        if (pi < m && items[pi] == kAnyRun) {
            starP = pi++;
            starT = ti;
            if (pi == m)
                return true; // trailing "%" swallows the rest
        } else if (pi < m && (items[pi] == kAnyOne || items[pi] == text[ti])) {
            ++pi;
            ++ti;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < m && items[pi] == kAnyRun)
        ++pi;
    return pi == m;
}

// Folds text into buf (reused across calls of one statement).
void FoldText(std::string_view text, std::vector<char32_t>& buf)
{
    buf.clear();
    size_t i = 0;
    while (i < text.size())
        buf.push_back(FoldCase(DecodeUtf8(text, i)));
}

struct CompiledAux {
    std::string source;
    char32_t escape = 0;
    Pattern pattern;
    std::vector<char32_t> scratch;
};

void DeleteAux(void* p) { delete static_cast<CompiledAux*>(p); }

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        if (e == nullptr)
            return; // NULL
        const std::string_view es(e, size_t(sqlite3_value_bytes(argv[2])));
        size_t i = 0;
        if (es.empty() || (escape = DecodeUtf8(es, i), i != es.size())) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const auto* pat = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto* txt = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (pat == nullptr || txt == nullptr)
        return; // NULL
    const std::string_view ps(pat, size_t(sqlite3_value_bytes(argv[0])));
    const std::string_view ts(txt, size_t(sqlite3_value_bytes(argv[1])));

    auto* aux = static_cast<CompiledAux*>(sqlite3_get_auxdata(ctx, 0));
    if (aux == nullptr || aux->source != ps || aux->escape != escape) {
        auto fresh = std::make_unique<CompiledAux>();
        fresh->source.assign(ps);
        fresh->escape = escape;
        fresh->pattern = Compile(ps, escape);
        aux = fresh.get();
        sqlite3_set_auxdata(ctx, 0, fresh.release(), DeleteAux);
        // set_auxdata may free at once (non-constant argument): fetch again and fall back.
        aux = static_cast<CompiledAux*>(sqlite3_get_auxdata(ctx, 0));
        if (aux == nullptr) {
            sqlite3_result_int(ctx, LikeMatch(ps, ts, escape) ? 1 : 0);
            return;
        }
    }
    FoldText(ts, aux->scratch);
    sqlite3_result_int(ctx, Match(aux->pattern, aux->scratch.data(), aux->scratch.size()) ? 1 : 0);
}

[[noreturn]] void Throw(sqlite3* db, int rc)
{
    if (db != nullptr)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    throw Error(QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace

bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape)
{
    const Pattern p = Compile(pattern, escape);
    std::vector<char32_t> folded;
    FoldText(text, folded);
    return Match(p, folded.data(), folded.size());
}

struct LikePattern::Impl {
    Pattern pattern;
    mutable std::vector<char32_t> scratch;
};

LikePattern::LikePattern(std::string_view pattern, char32_t escape) : impl_(std::make_unique<Impl>())
{
    impl_->pattern = Compile(pattern, escape);
}
LikePattern::~LikePattern() = default;
LikePattern::LikePattern(LikePattern&&) noexcept = default;
LikePattern& LikePattern::operator=(LikePattern&&) noexcept = default;

bool LikePattern::Matches(std::string_view text) const
{
    FoldText(text, impl_->scratch);
    return Match(impl_->pattern, impl_->scratch.data(), impl_->scratch.size());
}

int32_t LastInt32(Connection& connection, const QString& sql, int32_t fallback)
{
    Statement s(connection, sql);
    int32_t value = fallback;
    while (s.Step())
        value = s.GetInt32(0);
    return value;
}

// ---------------------------------------------------------------------------------------------
// Kept connections

namespace detail {

// What a file was when its connection was given back: a different value means someone replaced,
// removed, truncated or wrote the file since.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp StampOf(const QByteArray& path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return {};
    FileStamp f;
    f.exists = true;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.modified = st.st_mtim;
    f.changed = st.st_ctim;
    return f;
}

namespace {
std::atomic<int64_t> opens{0}, reuses{0}, reopens{0}, prepares{0}, cacheHits{0};
// Raised by every schema statement (CREATE, DROP, ALTER) on any connection: cached statements
// compiled before it are dropped rather than recompiled on their next step, so a statement made
// for a table that is gone fails where a fresh one would, when it is made.
std::atomic<uint64_t> schemaGeneration{0};
constexpr std::size_t kMaxCachedStatements = 48;
constexpr std::size_t kMaxIdleConnections = 8;
} // namespace

struct KeptConnection {
    sqlite3* db = nullptr;
    QByteArray path;
    ConnectionSettings settings;
    FileStamp stamp;
    uint64_t schemaSeen = 0;
    struct Cached {
        QByteArray text;
        sqlite3_stmt* stmt = nullptr;
    };
    std::vector<Cached> statements; // idle prepared statements, the least recently used first
    int liveStatements = 0;         // Statements using it now
    bool failed = false;            // SQLite reported a failure during this lease
    // At the start of the lease: a lease that changed no row and no schema leaves the file as it
    // was, so its stamp need not be taken again.
    int64_t changesAtTake = -1;
    uint64_t schemaAtTake = 0;

    KeptConnection() = default;
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;
    ~KeptConnection()
    {
        DropStatements();
        if (db != nullptr)
            sqlite3_close_v2(db);
    }

    void DropStatements()
    {
        for (Cached& c : statements)
            sqlite3_finalize(c.stmt);
        statements.clear();
    }

    sqlite3_stmt* TakeStatement(const QByteArray& text)
    {
        const uint64_t generation = schemaGeneration.load(std::memory_order_acquire);
        if (generation != schemaSeen) {
            DropStatements();
            schemaSeen = generation;
            return nullptr;
        }
        for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
            if (it->text == text) {
                sqlite3_stmt* stmt = it->stmt;
                statements.erase(std::next(it).base());
                return stmt;
            }
        }
        return nullptr;
    }

    void GiveStatement(QByteArray text, sqlite3_stmt* stmt)
    {
        sqlite3_reset(stmt);
        if (sqlite3_bind_parameter_count(stmt) > 0)
            sqlite3_clear_bindings(stmt);
        if (failed || schemaGeneration.load(std::memory_order_acquire) != schemaSeen) {
            sqlite3_finalize(stmt);
            return;
        }
        statements.push_back(Cached{std::move(text), stmt});
        if (statements.size() > kMaxCachedStatements) {
            sqlite3_finalize(statements.front().stmt);
            statements.erase(statements.begin());
        }
    }
};

namespace {

bool IsSchemaStatement(sqlite3_stmt* stmt)
{
    if (sqlite3_stmt_readonly(stmt))
        return false;
    const char* text = sqlite3_sql(stmt);
    if (text == nullptr)
        return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    for (const char* word : {"CREATE", "DROP", "ALTER"}) {
        const std::size_t n = std::strlen(word);
        if (sqlite3_strnicmp(text, word, int(n)) == 0)
            return true;
    }
    return false;
}

void NoteSchemaChange() { schemaGeneration.fetch_add(1, std::memory_order_acq_rel); }

// A text without parameters that ends in "= <integer>" (then an optional ";" and blanks): the
// look-ups by id, whose texts differ only in that number. It is compiled once with the number as
// parameter ?1, cached under that text, and given the number as a bound integer, which compares
// exactly as the literal does. Texts with parameters, with more than one statement, pragmas (they
// take no parameters) and anything else are compiled as they are.
struct Lifted {
    QByteArray text;
    int64_t value = 0;
};

bool LiftTrailingInteger(const QByteArray& text, Lifted& out)
{
    for (const char c : text)
        if (c == '?' || c == '@' || c == ':' || c == '$')
            return false;
    qsizetype end = text.size();
    auto blank = [&](qsizetype i) { return text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'; };
    while (end > 0 && blank(end - 1))
        --end;
    if (end > 0 && text[end - 1] == ';')
        --end;
    const qsizetype tail = end;
    while (end > 0 && blank(end - 1))
        --end;
    qsizetype digits = end;
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9')
        --digits;
    if (digits == end || end - digits > 18)
        return false;
    qsizetype start = digits;
    if (start > 0 && text[start - 1] == '-')
        --start;
    qsizetype eq = start;
    while (eq > 0 && blank(eq - 1))
        --eq;
    if (eq == 0 || text[eq - 1] != '=')
        return false;
    if (text.left(tail).contains(';'))
        return false; // more than one statement
    qsizetype first = 0;
    while (first < text.size() && blank(first))
        ++first;
    if (sqlite3_strnicmp(text.constData() + first, "PRAGMA", 6) == 0)
        return false;
    bool ok = false;
    out.value = text.mid(start, end - start).toLongLong(&ok);
    if (!ok)
        return false;
    out.text = text.left(start) + "?1" + text.mid(end);
    return true;
}

} // namespace

// A failure after which the connection is not kept: anything but a fault of the statement itself
// (a missing table, a syntax error, a constraint, a bad parameter), such as an I/O error, a full
// disk, a damaged file or one that is no database, a lock that was not given.
void NoteFailure(KeptConnection* k, int rc)
{
    if (k == nullptr)
        return;
    switch (rc & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
        return;
    default:
        k->failed = true;
    }
}

namespace {

// The idle kept connections, the least recently given back first.
struct Keeper {
    std::mutex mutex;
    std::vector<std::shared_ptr<KeptConnection>> idle;
};

Keeper& TheKeeper()
{
    static Keeper keeper;
    return keeper;
}

// The memory map of a file read through one (ConnectionSettings::memoryMap) is given up while the
// connection waits for its next lease: the pages a scan touched would otherwise stay resident
// for the life of the process. The next read maps the file again.
constexpr sqlite3_int64 kMemoryMapBytes = 268435456;

void SetMemoryMap(sqlite3* db, sqlite3_int64 bytes)
{
    sqlite3_file_control(db, "main", SQLITE_FCNTL_MMAP_SIZE, &bytes);
}

// The idle connection of this file and settings, when the file is as it was when it was given back.
std::shared_ptr<KeptConnection> Take(const QByteArray& path, const ConnectionSettings& settings)
{
    std::shared_ptr<KeptConnection> k;
    {
        Keeper& keeper = TheKeeper();
        std::lock_guard<std::mutex> lock(keeper.mutex);
        for (auto it = keeper.idle.end(); it != keeper.idle.begin();) {
            --it;
            if ((*it)->path == path && (*it)->settings == settings) {
                k = std::move(*it);
                keeper.idle.erase(it);
                break;
            }
        }
    }
    if (!k)
        return nullptr;
    if (StampOf(path) == k->stamp) {
        reuses.fetch_add(1, std::memory_order_relaxed);
        if (k->settings.memoryMap)
            SetMemoryMap(k->db, kMemoryMapBytes);
        return k;
    }
    reopens.fetch_add(1, std::memory_order_relaxed);
    return nullptr; // the changed file's connection closes here
}

void GiveBack(std::shared_ptr<KeptConnection> k)
{
    if (k->settings.memoryMap)
        SetMemoryMap(k->db, 0);
    const bool unchanged = k->stamp.exists && k->changesAtTake == sqlite3_total_changes64(k->db)
                           && k->schemaAtTake == schemaGeneration.load(std::memory_order_acquire);
    if (!unchanged) {
        k->stamp = StampOf(k->path);
        if (!k->stamp.exists)
            return; // the file is gone: closed
    }
    std::vector<std::shared_ptr<KeptConnection>> closing; // closed outside the lock
    {
        Keeper& keeper = TheKeeper();
        std::lock_guard<std::mutex> lock(keeper.mutex);
        // One idle connection per file and settings: an older one (a nested or concurrent lease
        // opened a second) goes.
        for (auto it = keeper.idle.begin(); it != keeper.idle.end();) {
            if ((*it)->path == k->path && (*it)->settings == k->settings) {
                closing.push_back(std::move(*it));
                it = keeper.idle.erase(it);
            } else {
                ++it;
            }
        }
        keeper.idle.push_back(std::move(k));
        while (keeper.idle.size() > kMaxIdleConnections) {
            closing.push_back(std::move(keeper.idle.front()));
            keeper.idle.erase(keeper.idle.begin());
        }
    }
}

std::shared_ptr<KeptConnection> Open(const QString& path, const QByteArray& utf8Path, const ConnectionSettings& settings)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(utf8Path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db))
                                              : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Error(message + QStringLiteral(" (") + path + QStringLiteral(")"));
    }
    opens.fetch_add(1, std::memory_order_relaxed);
    auto k = std::make_shared<KeptConnection>();
    k->db = db;
    k->path = utf8Path;
    k->settings = settings;
    k->schemaSeen = schemaGeneration.load(std::memory_order_acquire);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    // The memory map spares copying every page of a dictionary scan. The files are only ever
    // replaced by renaming a new file over them, never truncated in place (and a kept connection
    // whose file changed size is not used again), so a mapping never loses its pages.
    // (See ConnectionSettings.) A failure here shows at the first statement.
    QByteArray pragmas;
    if (settings.memoryMap)
        pragmas += "PRAGMA mmap_size=" + QByteArray::number(kMemoryMapBytes) + ';';
    if (settings.persistentJournal)
        pragmas += "PRAGMA journal_mode=PERSIST;PRAGMA journal_size_limit=" + QByteArray::number(settings.journalSizeLimit) + ';';
    if (!pragmas.isEmpty())
        sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr);
    // Double-quoted string literals stay accepted whatever the library's build default.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
    for (int args : {2, 3}) {
        const int frc = sqlite3_create_function(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                LikeFunction, nullptr, nullptr);
        if (frc != SQLITE_OK)
            throw Error(QString::fromUtf8(sqlite3_errmsg(db))); // k closes it
    }
    return k;
}

} // namespace
} // namespace detail

ConnectionCounters Counters()
{
    using namespace detail;
    ConnectionCounters c;
    c.opens = opens.load();
    c.reuses = reuses.load();
    c.reopens = reopens.load();
    c.prepares = prepares.load();
    c.cacheHits = cacheHits.load();
    return c;
}

void CloseIdleConnections()
{
    std::vector<std::shared_ptr<detail::KeptConnection>> closing;
    detail::Keeper& keeper = detail::TheKeeper();
    std::lock_guard<std::mutex> lock(keeper.mutex);
    closing.swap(keeper.idle);
}

// ---------------------------------------------------------------------------------------------
// Connection

Connection::Connection(const QString& connectionString, const ConnectionSettings& settings)
{
    const QString path = PathFromConnectionString(connectionString);
    if (path.isEmpty())
        throw Error(QStringLiteral("the connection string names no database file"));
    const QByteArray utf8 = path.toUtf8();
    kept_ = detail::Take(utf8, settings);
    if (!kept_)
        kept_ = detail::Open(path, utf8, settings);
    kept_->failed = false;
    kept_->changesAtTake = sqlite3_total_changes64(kept_->db);
    kept_->schemaAtTake = detail::schemaGeneration.load(std::memory_order_acquire);
    db_ = kept_->db;
}

Connection::~Connection() { Release(); }

void Connection::Release()
{
    db_ = nullptr;
    if (!kept_)
        return;
    std::shared_ptr<detail::KeptConnection> k = std::move(kept_);
    if (k->liveStatements > 0)
        return; // a statement outlives this Connection: the connection closes with the last one
    if (!sqlite3_get_autocommit(k->db)) {
        // A transaction left open (a failure between BEGIN and COMMIT): rolled back, as closing
        // the connection would.
        sqlite3_exec(k->db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!sqlite3_get_autocommit(k->db))
            return; // closed
    }
    if (k->failed)
        return; // after a failure the next operation starts on a fresh connection, as before
    detail::GiveBack(std::move(k));
}

Connection::Connection(Connection&& other) noexcept
    : kept_(std::move(other.kept_)), db_(std::exchange(other.db_, nullptr))
{
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        Release();
        kept_ = std::move(other.kept_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Statement Connection::Prepare(const QString& sql) { return Statement(*this, sql); }

int Connection::Execute(const QString& sql)
{
    if (db_ == nullptr)
        throw Error(QStringLiteral("the connection is closed"));
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = utf8.constData();
    const char* end = utf8.constData() + utf8.size();
    const sqlite3_int64 before = sqlite3_total_changes64(db_);
    auto fail = [this](int rc) {
        detail::NoteFailure(kept_.get(), rc);
        Throw(db_, rc);
    };
    while (tail != nullptr && tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &stmt, &next);
        if (rc != SQLITE_OK)
            fail(rc);
        tail = next;
        if (stmt == nullptr)
            continue; // only blanks or a comment
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        const bool schema = detail::IsSchemaStatement(stmt);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (schema)
            detail::NoteSchemaChange();
        if (rc != SQLITE_DONE)
            fail(rc);
    }
    return int(sqlite3_total_changes64(db_) - before);
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Connection& connection, const QString& sql)
    : kept_(connection.kept_), db_(connection.Handle())
{
    if (db_ == nullptr)
        throw Error(QStringLiteral("the connection is closed"));
    text_ = sql.toUtf8();
    detail::Lifted lifted;
    bool lift = detail::LiftTrailingInteger(text_, lifted);
    if (kept_)
        stmt_ = kept_->TakeStatement(lift ? lifted.text : text_);
    if (stmt_ != nullptr) {
        detail::cacheHits.fetch_add(1, std::memory_order_relaxed);
    } else {
        if (lift) {
            const int rc = sqlite3_prepare_v2(db_, lifted.text.constData(), int(lifted.text.size()), &stmt_, nullptr);
            if (rc != SQLITE_OK || stmt_ == nullptr || sqlite3_bind_parameter_count(stmt_) != 1) {
                sqlite3_finalize(stmt_); // compiled as it is below, with its own result or failure
                stmt_ = nullptr;
                lift = false;
            } else {
                detail::prepares.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }
    if (stmt_ == nullptr) {
        const int rc = sqlite3_prepare_v2(db_, text_.constData(), int(text_.size()), &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            detail::NoteFailure(kept_.get(), rc);
            Throw(db_, rc);
        }
        if (stmt_ == nullptr)
            throw Error(QStringLiteral("the command text holds no statement"));
        detail::prepares.fetch_add(1, std::memory_order_relaxed);
    }
    if (lift) {
        sqlite3_bind_int64(stmt_, 1, lifted.value);
        text_ = std::move(lifted.text);
    }
    if (kept_)
        ++kept_->liveStatements;
}

Statement::~Statement() { Release(); }

void Statement::Release()
{
    if (stmt_ != nullptr) {
        if (kept_) {
            --kept_->liveStatements;
            kept_->GiveStatement(std::move(text_), stmt_);
        } else {
            sqlite3_finalize(stmt_);
        }
    }
    stmt_ = nullptr;
    db_ = nullptr;
    kept_.reset();
    text_.clear();
}

Statement::Statement(Statement&& other) noexcept
    : kept_(std::move(other.kept_)), db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)), text_(std::move(other.text_))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        Release();
        kept_ = std::move(other.kept_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        text_ = std::move(other.text_);
    }
    return *this;
}

void Statement::BindText(int parameter, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    const int rc = sqlite3_bind_text64(stmt_, parameter, utf8.constData(), sqlite3_uint64(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        Throw(db_, rc);
}

void Statement::BindText(const char* parameterName, const QString& value)
{
    const int index = sqlite3_bind_parameter_index(stmt_, parameterName);
    if (index == 0)
        throw Error(QStringLiteral("unknown parameter ") + QString::fromUtf8(parameterName));
    BindText(index, value);
}

void Statement::BindInt(int parameter, int64_t value)
{
    const int rc = sqlite3_bind_int64(stmt_, parameter, value);
    if (rc != SQLITE_OK)
        Throw(db_, rc);
}

void Statement::BindNull(int parameter)
{
    const int rc = sqlite3_bind_null(stmt_, parameter);
    if (rc != SQLITE_OK)
        Throw(db_, rc);
}

bool Statement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        if (stmt_ != nullptr && detail::IsSchemaStatement(stmt_))
            detail::NoteSchemaChange();
        return false;
    }
    detail::NoteFailure(kept_.get(), rc);
    Throw(db_, rc);
}

int Statement::Run()
{
    while (Step()) {
    }
    return sqlite3_changes(db_);
}

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

void Statement::CheckColumn(int column) const
{
    if (column < 0 || column >= sqlite3_data_count(stmt_))
        throw Error(QStringLiteral("column index out of range: %1").arg(column));
}

bool Statement::IsNull(int column) const
{
    CheckColumn(column);
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int32_t Statement::GetInt32(int column) const
{
    CheckColumn(column);
    const int type = sqlite3_column_type(stmt_, column);
    if (type != SQLITE_INTEGER) {
        static const char* const names[] = {"", "integer", "real", "text", "blob", "null"};
        throw Error(QStringLiteral("column %1 holds %2, not an integer")
                        .arg(column)
                        .arg(QString::fromLatin1(type >= 1 && type <= 5 ? names[type] : "?")));
    }
    const sqlite3_int64 v = sqlite3_column_int64(stmt_, column);
    if (v < INT32_MIN || v > INT32_MAX)
        throw Error(QStringLiteral("column %1: %2 is outside the 32-bit range").arg(column).arg(v));
    return int32_t(v);
}

std::string_view Statement::GetTextUtf8(int column) const
{
    CheckColumn(column);
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (p == nullptr)
        return {};
    return std::string_view(p, size_t(sqlite3_column_bytes(stmt_, column)));
}

QString Statement::GetText(int column) const
{
    CheckColumn(column);
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
        throw Error(QStringLiteral("column %1 is NULL").arg(column));
    const std::string_view s = GetTextUtf8(column);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace gv::sql
