/*
 * Opens a finished SQLite content file read-only and collects readable problem lines instead of
 * stopping at the first fault. Column layout is verified first, because the row checks read cells
 * by position; if the layout is off, checking ends there. After that the tables are scanned from
 * parent to child (dictionary, books, chapters, lessons, lesson words), and each scan fills maps
 * that later scans use to resolve references. Reader runs the SQL and passes rows to lambdas,
 * which append to one shared problem list. Reordering the scans would make valid references look
 * missing.
 */
#include "contentcheck.h"

#include "schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <map>
#include <sqlite3.h>

namespace genuvo::content {

namespace {

// Owns one read-only connection. It cannot be written through, and without the create flag SQLite
// reports a missing file instead of making an empty one. Call ok() before query().
class Reader {
public:
    explicit Reader(const QString &path)
    {
        // SQLite can hand back a handle even when opening fails, so it is closed here and nulled
        // to make ok() false. Opening does not read the file contents yet, so a file that is not a
        // database usually gets past this point and fails at the first query.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    // Closing a null handle is a no-op, so a failed open needs no special case. query() finalizes
    // its statement before returning, so none is left to keep the connection busy.
    ~Reader() { sqlite3_close(db_); }
    bool ok() const { return db_ != nullptr; }

    // Runs sql and calls fn for each row; returns false with error set on failure.
    template <typename Fn> bool query(const QString &sql, Fn fn, QString &error)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            // The two-argument form of arg() fills both places in one pass, so a percent sign
            // inside the SQL text is not taken for a placeholder.
            error = QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db_)));
            sqlite3_finalize(st);
            return false;
        }
        int rc;
        // Rows reach fn as they are stepped. If a later step fails, fn has already seen the
        // earlier rows, so whatever the caller gathered may be partial when this returns false.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            fn(st);
        sqlite3_finalize(st);
        // The loop ends on anything but a row; only SQLITE_DONE means that the result was read to
        // its end.
        if (rc != SQLITE_DONE) {
            error = QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db_)));
            return false;
        }
        return true;
    }

private:
    sqlite3 *db_ = nullptr;
};

QString text(sqlite3_stmt *st, int col)
{
    // SQLite returns a null pointer for SQL NULL, which becomes a null QString. isEmpty() is
    // therefore true for both NULL and '', and callers that must tell them apart look at the
    // column type. The text is copied, since the pointer is valid only until the statement moves
    // on.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p) : QString();
}

struct ColInfo {
    QString name;
    QString type;
};

// Column position requirements: position -> (required name or empty, required type).
struct PosReq {
    // Zero-based, in declaration order, which is also the order of the cells in a SELECT * row.
    int pos;
    // nullptr accepts whatever name the column has.
    const char *name;
    // Must be written in upper case, because the declared type is upper-cased before the
    // comparison.
    const char *type;
};

// Compares one table's declared columns with the requirements and appends a line for each
// mismatch. An exactCount of 0 leaves the number of columns open; namedAnywhere lists columns that
// must exist but may stand at any position.
void checkColumns(Reader &r, const char *table, int exactCount, const std::vector<PosReq> &reqs,
                  const QStringList &namedAnywhere, QStringList &problems)
{
    std::vector<ColInfo> cols;
    QString err;
    // In the rows of table_info, column 1 is the column's name and column 2 its declared type.
    if (!r.query(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)),
                 [&](sqlite3_stmt *st) { cols.push_back({text(st, 1), text(st, 2).toUpper()}); }, err)) {
        problems << err;
        return;
    }
    // table_info yields no rows for an unknown table rather than an error, so an empty result is
    // how a missing table shows up.
    if (cols.empty()) {
        problems << QStringLiteral("table %1 is missing").arg(QLatin1String(table));
        return;
    }
    // A wrong count does not end the check: the position checks below still run and help to show
    // which column is off.
    if (exactCount > 0 && int(cols.size()) != exactCount)
        problems << QStringLiteral("table %1 has %2 columns, expected %3")
                        .arg(QLatin1String(table))
                        .arg(cols.size())
                        .arg(exactCount);
    for (const PosReq &q : reqs) {
        // Guards the index below. With 3 columns, a requirement for position 3 is reported as
        // missing and skipped.
        if (q.pos >= int(cols.size())) {
            problems << QStringLiteral("table %1 has no column %2").arg(QLatin1String(table)).arg(q.pos);
            continue;
        }
        const ColInfo &c = cols[size_t(q.pos)];
        if (q.name && c.name != QLatin1String(q.name))
            problems << QStringLiteral("%1 column %2 is named %3, expected %4")
                            .arg(QLatin1String(table))
                            .arg(q.pos)
                            .arg(c.name, QLatin1String(q.name));
        // The declared type has to match exactly: INT in place of INTEGER is reported, although
        // SQLite gives both the same affinity.
        if (c.type != QLatin1String(q.type))
            problems << QStringLiteral("%1 column %2 (%3) has type %4, expected %5")
                            .arg(QLatin1String(table))
                            .arg(q.pos)
                            .arg(c.name, c.type, QLatin1String(q.type));
    }
    // These are the columns that the row queries select by name, so their position does not
    // matter.
    for (const QString &n : namedAnywhere) {
        bool found = false;
        for (const ColInfo &c : cols)
            found = found || c.name == n;
        if (!found)
            problems << QStringLiteral("table %1 has no column %2").arg(QLatin1String(table), n);
    }
}

} // namespace

QStringList checkContentDatabase(const QString &path, const CheckOptions &options)
{
    QStringList problems;
    if (!QFileInfo::exists(path))
        return {QStringLiteral("%1 does not exist").arg(path)};
    Reader r(path);
    if (!r.ok())
        return {QStringLiteral("%1 cannot be opened").arg(path)};

    // Schema and column positions.
    {
        // Position 2 is checked for type only. The loop below requires TEXT for the remaining
        // positions up to kDictionaryColumnCount.
        std::vector<PosReq> dict = {{0, "id", "INTEGER"}, {1, "lemma", "TEXT"}, {2, nullptr, "INTEGER"}};
        for (int i = 3; i < kDictionaryColumnCount; ++i)
            dict.push_back({i, nullptr, "TEXT"});
        checkColumns(r, "dictionary", kDictionaryColumnCount, dict, {}, problems);
        // Position 0 is not checked for this table or the ones below; the row checks do not read
        // it there.
        checkColumns(r, "book", 0, {{1, nullptr, "INTEGER"}, {2, nullptr, "TEXT"}, {3, nullptr, "INTEGER"}}, {},
                     problems);
        checkColumns(r, "chapter", 0,
                     {{1, nullptr, "INTEGER"}, {2, nullptr, "INTEGER"}, {3, nullptr, "TEXT"}},
                     {QStringLiteral("book_ref")}, problems);
        checkColumns(r, "lesson", 0,
                     {{1, nullptr, "INTEGER"}, {2, nullptr, "INTEGER"}, {3, nullptr, "TEXT"}},
                     {QStringLiteral("chapter_ref")}, problems);
        checkColumns(r, "lesson_words", 0, {{1, nullptr, "INTEGER"}}, {QStringLiteral("lesson_ref")}, problems);
        checkColumns(r, "settings", 0, {{2, nullptr, "INTEGER"}}, {QStringLiteral("setting")}, problems);
        // The row checks below read by position, and SQLite quietly converts mismatched values
        // (non-numeric text becomes 0), so on a wrong layout they would give misleading reports.
        if (!problems.isEmpty())
            return problems;
    }

    QString err;
    // A failing query becomes one more problem line, and the remaining checks still run on the
    // rows gathered so far.
    auto run = [&](const QString &sql, auto fn) {
        if (!r.query(sql, fn, err))
            problems << err;
    };

    // Dictionary rows.
    int count = 0;
    qint64 minId = 0, maxId = -1;
    QHash<QString, QSet<int>> gendersOfLemma;
    QSet<int> wordIds;
    QHash<int, int> genusOf;
    QHash<int, QString> lemmaOf;
    run(QStringLiteral("SELECT * FROM dictionary"), [&](sqlite3_stmt *st) {
        // sqlite3_column_int returns 0 for NULL, so without this flag a NULL id would pass for the
        // word with id 0.
        const bool idNull = sqlite3_column_type(st, kColId) == SQLITE_NULL;
        const int id = sqlite3_column_int(st, kColId);
        const QString lemma = text(st, kColLemma);
        const int genus = sqlite3_column_int(st, kColGenus);
        // The first row sets both bounds, whatever their starting values are.
        if (count == 0 || id < minId)
            minId = id;
        if (count == 0 || id > maxId)
            maxId = id;
        ++count;
        wordIds.insert(id);
        genusOf[id] = genus;
        lemmaOf[id] = lemma;
        if (idNull)
            problems << QStringLiteral("dictionary row with NULL id (lemma %1)").arg(lemma);
        if (lemma.isEmpty())
            problems << QStringLiteral("word %1 has an empty lemma").arg(id);
        // The type test is needed besides the range test: text such as "abc" reads as 0, which
        // lies within 0..2.
        if (sqlite3_column_type(st, kColGenus) != SQLITE_INTEGER || genus < 0 || genus > 2)
            problems << QStringLiteral("word %1 (%2) has gender %3").arg(id).arg(lemma, text(st, kColGenus));
        // Tested before the insert below, so the first row of a pair passes and a repeat is
        // reported. The same lemma with another genus is allowed.
        if (gendersOfLemma[lemma].contains(genus))
            problems << QStringLiteral("word %1: (%2, %3) occurs twice").arg(id).arg(lemma).arg(genus);
        gendersOfLemma[lemma].insert(genus);
        for (int c : {kColNomSg, kColAkkSg, kColDatSg, kColGenSg})
            if (text(st, c).isEmpty())
                problems << QStringLiteral("word %1 (%2) has an empty singular form in column %3").arg(id).arg(lemma).arg(c);
        // Plural forms come all together or not at all: 0 and 4 pass, while a word with 3 filled
        // forms is reported.
        int plurals = 0;
        for (int c : {kColNomPl, kColAkkPl, kColDatPl, kColGenPl})
            plurals += text(st, c).isEmpty() ? 0 : 1;
        if (plurals != 0 && plurals != 4)
            problems << QStringLiteral("word %1 (%2) has %3 of 4 plural forms").arg(id).arg(lemma).arg(plurals);
        // Catches NULLs that text() would show as empty strings. The id is left out because it has
        // its own message above.
        for (int c = 0; c < kDictionaryColumnCount; ++c)
            if (c != kColId && sqlite3_column_type(st, c) == SQLITE_NULL)
                problems << QStringLiteral("word %1 has NULL in column %2").arg(id).arg(c);
    });
    // The three conditions together prove the ids are exactly 0..count-1. Ids 0, 1, 3 fail because
    // the maximum is 3 and not 2; ids 0, 2, 2 have the right bounds but only 2 distinct values for
    // 3 rows.
    if (count == 0)
        problems << QStringLiteral("the dictionary is empty");
    else if (minId != 0 || maxId != count - 1 || wordIds.size() != count)
        problems << QStringLiteral("dictionary ids are not 0..%1 without gaps (min %2, max %3, distinct %4)")
                        .arg(count - 1)
                        .arg(minId)
                        .arg(maxId)
                        .arg(wordIds.size());

    // Books.
    std::map<int, int> bookShown;
    // Fills bookShown (number to shown flag), which the chapter scan and the reserved-row checks
    // rely on. If a number repeats, the last row's flag stays.
    run(QStringLiteral("SELECT * FROM book"), [&](sqlite3_stmt *st) {
        const int number = sqlite3_column_int(st, 1);
        if (bookShown.count(number))
            problems << QStringLiteral("book number %1 occurs twice").arg(number);
        bookShown[number] = sqlite3_column_int(st, 3);
        if (text(st, 2).isEmpty())
            problems << QStringLiteral("book %1 has no name").arg(number);
        if (!options.allowHiddenBooks && sqlite3_column_int(st, 3) != 1)
            problems << QStringLiteral("book %1 is not shown").arg(number);
    });

    // Chapters.
    std::map<int, int> chapterBook;
    // Selecting book_ref again after * puts it last in the row, so it can be read at column count
    // minus 1 wherever the table declares it.
    run(QStringLiteral("SELECT *, book_ref FROM chapter"), [&](sqlite3_stmt *st) {
        const int id = sqlite3_column_int(st, 1);
        const int book = sqlite3_column_int(st, sqlite3_column_count(st) - 1);
        if (chapterBook.count(id))
            problems << QStringLiteral("chapter id %1 occurs twice").arg(id);
        // Recorded before the remaining tests, so a chapter with another fault is still known to
        // the lesson scan and its lessons are not reported as orphans.
        chapterBook[id] = book;
        if (text(st, 3).isEmpty())
            problems << QStringLiteral("chapter %1 has no name").arg(id);
        if (!bookShown.count(book))
            problems << QStringLiteral("chapter %1 refers to the missing book %2").arg(id).arg(book);
        if ((id == kOwnLessonsChapter || id == kDynamicChapter) && book != kOwnLessonsBook)
            problems << QStringLiteral("chapter %1 belongs to book %2, expected %3").arg(id).arg(book).arg(kOwnLessonsBook);
        if (id < 1)
            problems << QStringLiteral("chapter id %1 is below 1").arg(id);
    });

    // Lessons.
    std::map<int, int> lessonChapter;
    run(QStringLiteral("SELECT *, chapter_ref FROM lesson"), [&](sqlite3_stmt *st) {
        const int id = sqlite3_column_int(st, 1);
        const int chapter = sqlite3_column_int(st, sqlite3_column_count(st) - 1);
        if (lessonChapter.count(id))
            problems << QStringLiteral("lesson id %1 occurs twice").arg(id);
        lessonChapter[id] = chapter;
        if (text(st, 3).isEmpty())
            problems << QStringLiteral("lesson %1 has no name").arg(id);
        if (!chapterBook.count(chapter))
            problems << QStringLiteral("lesson %1 refers to the missing chapter %2").arg(id).arg(chapter);
        // These three reserved ids are exempt from the 1..kMaxContentLessonId range. The tests
        // below work both ways: they must sit in the dynamic chapter, and no other lesson may.
        const bool dynamic = id == kRandomWordsLesson || id == kBestWordsLesson || id == kWorstWordsLesson;
        if (dynamic && chapter != kDynamicChapter)
            problems << QStringLiteral("lesson %1 belongs to chapter %2, expected %3").arg(id).arg(chapter).arg(kDynamicChapter);
        if (!dynamic && (id < 1 || id > kMaxContentLessonId))
            problems << QStringLiteral("lesson id %1 is outside 1..%2").arg(id).arg(kMaxContentLessonId);
        // The content must leave this chapter without lessons, although the chapter row itself is
        // required further down.
        if (chapter == kOwnLessonsChapter)
            problems << QStringLiteral("lesson %1 is in the own-lessons chapter").arg(id);
        if (chapter == kDynamicChapter && !dynamic)
            problems << QStringLiteral("lesson %1 is in the dynamic chapter").arg(id);
    });

    // Lesson words.
    std::map<int, QList<int>> wordsOfLesson;
    run(QStringLiteral("SELECT *, lesson_ref FROM lesson_words"), [&](sqlite3_stmt *st) {
        const int word = sqlite3_column_int(st, 1);
        const int lesson = sqlite3_column_int(st, sqlite3_column_count(st) - 1);
        // A list rather than a set, so that a word entered twice in a lesson is still visible to
        // the check below.
        wordsOfLesson[lesson] << word;
        if (!lessonChapter.count(lesson))
            problems << QStringLiteral("lesson_words row for the missing lesson %1").arg(lesson);
        if (!wordIds.contains(word))
            problems << QStringLiteral("lesson %1 refers to the missing word %2").arg(lesson).arg(word);
    });
    // Walks the known lessons and not wordsOfLesson, so a lesson without any rows gets an empty
    // list from operator[] and is reported as having 0 words.
    for (const auto &[lesson, chapter] : lessonChapter) {
        const QList<int> &words = wordsOfLesson[lesson];
        if (chapter == kDynamicChapter) {
            if (!words.isEmpty())
                problems << QStringLiteral("dynamic lesson %1 has words in the content").arg(lesson);
            continue;
        }
        // Both limits are inclusive: with the defaults, 6 and 20 words pass while 5 and 21 are
        // reported.
        if (words.size() < options.minLessonWords || words.size() > options.maxLessonWords)
            problems << QStringLiteral("lesson %1 has %2 words, expected %3 to %4")
                            .arg(lesson)
                            .arg(words.size())
                            .arg(options.minLessonWords)
                            .arg(options.maxLessonWords);
        QSet<int> seen;
        QSet<QString> lemmas;
        QSet<int> genders;
        for (int w : words) {
            if (seen.contains(w))
                problems << QStringLiteral("lesson %1 holds word %2 twice").arg(lesson).arg(w);
            seen.insert(w);
            const QString lemma = lemmaOf.value(w);
            // A (lemma, genus) pair may occur only once in the dictionary, so two different word
            // ids sharing a lemma differ in genus.
            if (lemmas.contains(lemma))
                problems << QStringLiteral("lesson %1 holds %2 with two genders").arg(lesson).arg(lemma);
            lemmas.insert(lemma);
            genders.insert(genusOf.value(w));
        }
        // find() is used because the chapter may be missing, which the lesson scan has already
        // reported; the gender rule is then skipped.
        const auto book = chapterBook.find(chapter);
        if (book != chapterBook.end() && options.mixedGenderBooks.contains(book->second) && genders.size() < 2)
            problems << QStringLiteral("lesson %1 of book %2 has only one gender").arg(lesson).arg(book->second);
    }

    // Reserved rows.
    if (bookShown[kOwnLessonsBook] != 1)
        problems << QStringLiteral("book %1 is missing or not shown").arg(kOwnLessonsBook);
    // This book only has to exist, and its shown flag is left to the allowHiddenBooks rule. The
    // own-lessons book above must be shown even when hidden books are allowed.
    if (!bookShown.count(kRulesBook))
        problems << QStringLiteral("book %1 is missing").arg(kRulesBook);
    if (!chapterBook.count(kOwnLessonsChapter))
        problems << QStringLiteral("chapter %1 is missing").arg(kOwnLessonsChapter);
    if (!chapterBook.count(kDynamicChapter))
        problems << QStringLiteral("chapter %1 is missing").arg(kDynamicChapter);
    for (int id : {kRandomWordsLesson, kBestWordsLesson, kWorstWordsLesson})
        if (!lessonChapter.count(id))
            problems << QStringLiteral("lesson %1 is missing").arg(id);

    // Version.
    std::optional<int> version;
    int versionRows = 0;
    run(QStringLiteral("SELECT * FROM settings WHERE setting = 'version'"), [&](sqlite3_stmt *st) {
        ++versionRows;
        version = sqlite3_column_int(st, 2);
    });
    // Exactly one row also guarantees that version holds a value, which makes the dereference in
    // the next branch valid.
    if (versionRows != 1)
        problems << QStringLiteral("%1 \"version\" settings rows, expected 1").arg(versionRows);
    else if (*version < 1)
        problems << QStringLiteral("the version %1 is below 1").arg(*version);
    // Comparing the optionals directly makes an absent version differ from an expected one, so
    // that case is reported as "missing".
    if (options.expectedVersion && version != options.expectedVersion)
        problems << QStringLiteral("the version is %1, the app expects %2")
                        .arg(version ? QString::number(*version) : QStringLiteral("missing"))
                        .arg(*options.expectedVersion);
    return problems;
}

} // namespace genuvo::content
