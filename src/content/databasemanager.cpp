#include "databasemanager.h"

#include "platform/log.h"
#include "platform/sqlite.h"

#include <QHash>
#include <QSet>

#include <climits>

#if __has_include("content_version.h")
#include "content_version.h"
#define GENUVO_HAS_CONTENT_VERSION 1
#endif

namespace gv {
namespace {

const QString kFailed = QStringLiteral("Database Command Failed (");

// A dictionary row (all 36 columns, by position) into a Word; NULL reads as 0 / empty text.
Word ReadWord(const sql::Statement& s)
{
    Word w;
    w.Setup(s.GetTextOrEmpty(1), s.GetInt32OrZero(0), s.GetInt32OrZero(2), s.GetTextOrEmpty(3),
            s.GetTextOrEmpty(4), s.GetTextOrEmpty(5), s.GetTextOrEmpty(6), s.GetTextOrEmpty(7),
            s.GetTextOrEmpty(8), s.GetTextOrEmpty(9), s.GetTextOrEmpty(10), s.GetTextOrEmpty(11),
            s.GetTextOrEmpty(12), s.GetTextOrEmpty(13),
            s.GetTextOrEmpty(14), s.GetTextOrEmpty(15), s.GetTextOrEmpty(16), s.GetTextOrEmpty(17),
            s.GetTextOrEmpty(18), s.GetTextOrEmpty(19), s.GetTextOrEmpty(20), s.GetTextOrEmpty(21),
            s.GetTextOrEmpty(22), s.GetTextOrEmpty(23), s.GetTextOrEmpty(24), s.GetTextOrEmpty(25),
            s.GetTextOrEmpty(26), s.GetTextOrEmpty(27), s.GetTextOrEmpty(28), s.GetTextOrEmpty(29),
            s.GetTextOrEmpty(30), s.GetTextOrEmpty(31), s.GetTextOrEmpty(32), s.GetTextOrEmpty(33),
            s.GetTextOrEmpty(34), s.GetTextOrEmpty(35));
    return w;
}

// Columns 0 (id), 2 (gender) and 1 (lemma).
WordSimple ReadWordSimple(const sql::Statement& s)
{
    WordSimple w;
    w.Setup(s.GetInt32OrZero(0), s.GetInt32OrZero(2), s.GetTextOrEmpty(1));
    return w;
}

QString Num(int32_t v) { return QString::number(v); }

} // namespace

DatabaseManager::DatabaseManager(QObject* parent) : GameObject(parent)
{
#ifdef GENUVO_HAS_CONTENT_VERSION
    currentDatabaseVersion = kContentDatabaseVersion;
#endif
}

DatabaseManager::~DatabaseManager() = default;

QList<Book> DatabaseManager::GetBookData()
{
    Log::Debug(QStringLiteral("book data requested from DB"));
    QList<Book> books;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM book"));
        while (s.Step()) {
            const int32_t number = s.GetInt32(1);
            QString name = s.GetText(2);
            const int32_t shown = s.GetInt32OrZero(3); // anything but 1 (NULL too) hides the book
            if (shown != 1)
                continue;
            books.append(Book(number, std::move(name)));
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Getting book data): ") + e.Message());
    }
    return books;
}

QList<Chapter> DatabaseManager::GetChaptersForBook(int32_t book_ref)
{
    QList<Chapter> chapters;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM chapter WHERE book_ref = ") + Num(book_ref));
        while (s.Step())
            chapters.append(Chapter(s.GetInt32(1), s.GetInt32(2), s.GetText(3)));
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Getting chapter for book): book id: ") + Num(book_ref)
                   + QStringLiteral(", ") + e.Message());
    }
    return chapters;
}

QList<Lesson> DatabaseManager::GetLessonForChapter(int32_t chapter_ref)
{
    QList<Lesson> lessons;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM lesson WHERE chapter_ref = ") + Num(chapter_ref));
        while (s.Step()) {
            lessons.append(Lesson(s.GetInt32(1), s.GetInt32(2), s.GetText(3),
                                  StatisticsLesson(-1, StatisticsLessonCrowns(0, 0, 0))));
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Getting lesson for chapter): ") + e.Message());
    }
    return lessons;
}

QList<LessonWords> DatabaseManager::GetWordsForLesson(int32_t lesson_ref)
{
    QList<LessonWords> words;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM lesson_words WHERE lesson_ref = ") + Num(lesson_ref));
        while (s.Step())
            words.append(LessonWords(s.GetInt32(1)));
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Getting words for lesson): ") + e.Message());
    }
    return words;
}

QList<Word> DatabaseManager::GetWordFromIndex(const QList<int32_t>& index)
{
    QList<Word> result;
    if (index.isEmpty())
        return result;
    // ("12","7","40"): SQLite compares the quoted values with the integer id by number.
    QString list = QStringLiteral("(");
    for (qsizetype i = 0; i < index.size(); ++i) {
        list += QLatin1Char('"') + Num(index[i]) + QLatin1Char('"');
        list += (i + 1 < index.size()) ? QLatin1Char(',') : QLatin1Char(')');
    }
    try {
        QHash<int32_t, Word> byId;
        {
            sql::Connection c(connectionString);
            sql::Statement s(c, QStringLiteral("SELECT * FROM dictionary WHERE id IN ") + list);
            while (s.Step()) {
                Word w = ReadWord(s);
                const int32_t id = w.index;
                byId.insert(id, std::move(w));
            }
        }
        result.reserve(index.size());
        for (const int32_t id : index) {
            const auto it = byId.constFind(id);
            if (it != byId.cend())
                result.append(*it);
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Get Words from index): ") + e.Message());
        result.clear();
    }
    return result;
}

Word DatabaseManager::GetWordFromIndex(int32_t index)
{
    Word word;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM dictionary WHERE id = ") + Num(index));
        while (s.Step())
            word = ReadWord(s);
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Get Word from index): ") + e.Message());
    }
    return word;
}

WordSimple DatabaseManager::GetWordSimpleFromIndex(int32_t index)
{
    WordSimple word;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM dictionary WHERE id = ") + Num(index));
        while (s.Step())
            word = ReadWordSimple(s);
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Get WordSimple from index): ") + e.Message());
    }
    return word;
}

QList<GenderSibling> DatabaseManager::GetGenderSiblings(int32_t index)
{
    QList<GenderSibling> siblings;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT g.word_id, d.genus, d.lemma, g.kind, g.hint FROM gender_pairs g "
                                           "JOIN dictionary d ON d.id = g.word_id WHERE g.group_id = "
                                           "(SELECT group_id FROM gender_pairs WHERE word_id = ?1) ORDER BY g.word_id"));
        s.BindInt(1, index);
        while (s.Step()) {
            GenderSibling g;
            g.id = s.GetInt32OrZero(0);
            g.genus = s.GetInt32OrZero(1);
            g.lemma = s.GetTextOrEmpty(2);
            g.variant = s.GetTextOrEmpty(3) == QLatin1String("variant");
            g.hint = s.GetTextOrEmpty(4);
            siblings.append(g);
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Getting the gender siblings of word ") + Num(index) + QStringLiteral("): ")
                   + e.Message());
    }
    return siblings;
}

int32_t DatabaseManager::GetSetting(const QString& setting)
{
    Log::Debug(setting + QStringLiteral(" value requested from DB"));
    int32_t value = 0;
    try {
        sql::Connection c(connectionString);
        sql::Statement s(c, QStringLiteral("SELECT * FROM settings WHERE setting = \"") + setting
                                + QLatin1Char('"'));
        while (s.Step())
            value = s.GetInt32(2);
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Getting ") + setting + QStringLiteral(" version): ")
                   + e.Message());
    }
    return value;
}

namespace {

// The number of dictionary entries without reading the whole table where its ids are the row
// positions 0..n-1, as in every content build (its check refuses a dictionary with gaps): id is
// then the table's rowid (declared INTEGER PRIMARY KEY, so unique and never NULL), the smallest
// is 0 and the count is the largest + 1, both read from the ends of the table's tree. Any other
// table (ids of another type, not starting at 0) is counted row by row as before.
int32_t CountDictionary(sql::Connection& c, int32_t fallback)
{
    const bool rowIds = sql::LastInt32(c, QStringLiteral(
        "SELECT coalesce((SELECT count(*) = 1 AND sum(name = 'id' AND upper(type) = 'INTEGER') = 1 "
        "FROM pragma_table_info('dictionary') WHERE pk > 0) "
        "AND (SELECT wr = 0 FROM pragma_table_list('dictionary')), 0)"), 0) == 1;
    if (rowIds) {
        sql::Statement ends(c, QStringLiteral("SELECT (SELECT min(id) FROM dictionary), (SELECT max(id) FROM dictionary)"));
        if (ends.Step()) {
            if (ends.IsNull(0))
                return 0; // no rows
            if (ends.GetInt32(0) == 0 && ends.GetInt32(1) < INT32_MAX)
                return ends.GetInt32(1) + 1;
        }
    }
    return sql::LastInt32(c, QStringLiteral("SELECT COUNT(id) FROM dictionary"), fallback);
}

} // namespace

Routine DatabaseManager::GetWordCountInDatabase()
{
    Log::Debug(QStringLiteral("Requesting total word count in the database"));
    try {
        sql::Connection c(connectionString);
        wordCountInDatabase = CountDictionary(c, wordCountInDatabase);
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Requesting total word count) ") + e.Message());
    }
    co_await NextFrame{};
}

namespace {

// The content database may carry a trigram index of the lemmas (lemma_search, rowid = dictionary
// id). It can answer a phrase of three or more characters without wildcards: its candidates (the
// lemmas that contain the phrase, in any case) come in id order, which is the row order, and each
// is still checked with the connection's LIKE. Shorter phrases and phrases with "%" or "_" read
// the whole table as before.
bool CanUseLemmaIndex(sql::Connection& c, const QString& phrase)
{
    if (phrase.contains(QLatin1Char('%')) || phrase.contains(QLatin1Char('_')))
        return false;
    qsizetype letters = 0;
    for (qsizetype i = 0; i < phrase.size(); ++i)
        if (!phrase.at(i).isLowSurrogate())
            ++letters;
    if (letters < 3)
        return false;
    // Absent in older or hand-made databases; unusable where SQLite lacks FTS5.
    try {
        sql::Statement probe(c, QStringLiteral("SELECT rowid FROM lemma_search WHERE 0"));
        return true;
    } catch (const sql::Error&) {
        return false;
    }
}

// An FTS5 phrase that matches the text literally: in double quotes, inner quotes doubled.
QString LiteralFtsPhrase(QString phrase)
{
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}

} // namespace

QList<WordSimple> DatabaseManager::WordSearchByPhrase(const QString& phrase, int32_t maxResults)
{
    QList<WordSimple> result;
    try {
        sql::Connection c(connectionString);
        const bool indexed = CanUseLemmaIndex(c, phrase);
        const QString query = indexed
            ? QStringLiteral("SELECT d.* FROM lemma_search AS s CROSS JOIN dictionary AS d ON d.id = s.rowid "
                             "WHERE lemma_search MATCH @candidates AND d.lemma LIKE @phrase ORDER BY s.rowid")
            : QStringLiteral("SELECT * FROM dictionary WHERE lemma LIKE @phrase");
        const QString candidates = LiteralFtsPhrase(phrase);
        const QString beginsWith = phrase + QLatin1Char('%');
        {
            // First pass: lemmas that begin with the phrase, in row order.
            sql::Statement s(c, query);
            s.BindText("@phrase", beginsWith);
            if (indexed)
                s.BindText("@candidates", candidates);
            while (result.size() < maxResults && s.Step())
                result.append(ReadWordSimple(s));
        }
        if (result.size() < maxResults) {
            // Second pass: lemmas that contain the phrase. Those that begin with it were all
            // taken by the first pass (or the list is full), so they are skipped here and the
            // limit counts distinct words.
            const sql::LikePattern begins(beginsWith.toUtf8().toStdString());
            sql::Statement s(c, query);
            s.BindText("@phrase", QLatin1Char('%') + phrase + QLatin1Char('%'));
            if (indexed)
                s.BindText("@candidates", candidates);
            while (result.size() < maxResults && s.Step()) {
                if (!s.IsNull(1) && begins.Matches(s.GetTextUtf8(1)))
                    continue;
                result.append(ReadWordSimple(s));
            }
        }
    } catch (const sql::Error& e) {
        Log::Debug(kFailed + QStringLiteral("Get WordSimple from index): ") + e.Message());
        return result;
    }
    // Duplicates by id (a dictionary without unique ids): the first of each id stays, in order.
    QSet<int32_t> seen;
    QList<WordSimple> distinct;
    distinct.reserve(result.size());
    for (auto& w : result) {
        if (!seen.contains(w.index)) {
            seen.insert(w.index);
            distinct.append(std::move(w));
        }
    }
    return distinct;
}

} // namespace gv
