#include "sqlite.h"

#include <QChar>
#include <sqlite3.h>

#include <climits>
#include <memory>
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
// Connection

Connection::Connection(const QString& connectionString, const ConnectionSettings& settings)
{
    const QString path = PathFromConnectionString(connectionString);
    if (path.isEmpty())
        throw Error(QStringLiteral("the connection string names no database file"));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db))
                                              : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Error(message + QStringLiteral(" (") + path + QStringLiteral(")"));
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    // Every operation opens its own connection, so each starts with an empty page cache; reading
    // the file through a memory map spares copying every page of a dictionary scan. The files
    // are only ever replaced by renaming a new file over them, never truncated in place, so a
    // mapping never loses its pages.
    // (See ConnectionSettings.) A failure here shows at the first statement.
    QByteArray pragmas;
    if (settings.memoryMap)
        pragmas += "PRAGMA mmap_size=268435456;";
    if (settings.persistentJournal)
        pragmas += "PRAGMA journal_mode=PERSIST;PRAGMA journal_size_limit=" + QByteArray::number(settings.journalSizeLimit) + ';';
    if (!pragmas.isEmpty())
        sqlite3_exec(db_, pragmas.constData(), nullptr, nullptr, nullptr);
    // Double-quoted string literals stay accepted whatever the library's build default.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
    for (int args : {2, 3}) {
        const int frc = sqlite3_create_function(db_, "like", args,
                                                SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                LikeFunction, nullptr, nullptr);
        if (frc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error(message);
        }
    }
}

Connection::~Connection()
{
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        if (db_ != nullptr)
            sqlite3_close_v2(db_);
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
    while (tail != nullptr && tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &stmt, &next);
        if (rc != SQLITE_OK)
            Throw(db_, rc);
        tail = next;
        if (stmt == nullptr)
            continue; // only blanks or a comment
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            Throw(db_, rc);
    }
    return int(sqlite3_total_changes64(db_) - before);
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Connection& connection, const QString& sql) : db_(connection.Handle())
{
    if (db_ == nullptr)
        throw Error(QStringLiteral("the connection is closed"));
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        Throw(db_, rc);
    }
    if (stmt_ == nullptr)
        throw Error(QStringLiteral("the command text holds no statement"));
}

Statement::~Statement()
{
    if (stmt_ != nullptr)
        sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        if (stmt_ != nullptr)
            sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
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
    if (rc == SQLITE_DONE)
        return false;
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
