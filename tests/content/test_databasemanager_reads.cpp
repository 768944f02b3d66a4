// The content reader: curriculum loaders, word look-ups, settings, the word count, the dictionary
// search (order, limit, case folding, quotes) and failure handling, on small content databases
// built with the content schema, and on the built fixture content database when it exists.
#include "content/content_fixture.h"
#include "content/databasemanager.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

namespace {

// Gives each test a fresh content database in a temporary folder and a reader pointed straight at
// it. A test first puts in its rows with Exec or AddWord, then calls the reader on db and compares
// what comes back, often together with the lines a LogCapture took. SetUp creates the tables
// before it sets the connection string, so reads on a new fixture meet empty tables, not missing
// ones. A test may drop tables or swap db->connectionString afterwards to provoke failures.
class ContentReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Some tests provoke failures on purpose, and their messages would clutter the test
        // output. LogCapture still receives the lines.
        Log::SetStderrEnabled(false);
        path = folder.File(QStringLiteral("my_database.sqlite"));
        CreateContentSchema(path);
        // There is no matching delete: TearDown clears the manager away through
        // engine.DestroyAllObjects().
        db = new DatabaseManager();
        db->SetActive(false); // only the reader and the flags; its loading sequence does not run
        db->connectionString = sql::ConnectionStringFor(path);
    }
    // GoogleTest calls this before the members are destroyed, so the manager goes while the engine
    // and the data folder still exist.
    void TearDown() override { engine.DestroyAllObjects(); }

    // Keeps the order and any repeats, so one comparison with a list of ids checks the hits, their
    // order and their number at once.
    QList<int32_t> Ids(const QList<WordSimple>& words)
    {
        QList<int32_t> ids;
        for (const auto& w : words)
            ids << w.index;
        return ids;
    }

    // The order of these members matters: frames takes the engine by reference, so the engine has
    // to be built before it. Destruction runs in reverse, and the engine goes last.
    Engine engine;
    SteppedDriver frames{engine, 0.1};
    TempDataFolder folder;
    QString path;
    DatabaseManager* db = nullptr;
};

} // namespace

TEST_F(ContentReader, CurriculumLoadersKeepRowOrderAndSkipHiddenBooks)
{
    // Row key, id and number differ on purpose, so a join on the wrong column shows. Row key 3 is
    // 'Zwei', while book number 3 is 'Drei', and the chapters refer to the number. Lessons refer
    // to a chapter's c_id (31) and lesson words to a lesson's l_id (102). The flags 2 and NULL are
    // there because b_shown must be exactly 1 for a book to appear.
    Exec(path, QStringLiteral(
        "INSERT INTO book VALUES (1, 3, 'Drei', 1), (2, 1, 'Eins', 0), (3, 2, 'Zwei', 1), (4, 5, 'Fünf', 2), (5, 6, 'Sechs', NULL);"
        "INSERT INTO chapter VALUES (1, 31, 2, 'Kapitel B', 3), (2, 30, 1, 'Kapitel A', 3), (3, 20, 1, 'Anderes', 2);"
        "INSERT INTO lesson VALUES (1, 102, 2, 'Zweite', 31), (2, 101, 1, 'Erste', 31), (3, 200, 1, 'Fremd', 30);"
        "INSERT INTO lesson_words VALUES (1, 40, 102), (2, 12, 102), (3, 40, 102), (4, 7, 101);"));
    LogCapture log;

    // 'Drei' comes before 'Zwei' because row order counts, not the book number. 'Eins' (0), 'Fünf'
    // (2) and 'Sechs' (NULL) are dropped.
    const QList<Book> books = db->GetBookData();
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(books[0], Book(3, QStringLiteral("Drei")));
    EXPECT_EQ(books[1], Book(2, QStringLiteral("Zwei")));
    // Loading the books does not load their chapters. They are fetched per book with
    // GetChaptersForBook, and likewise lessons and words one level down.
    EXPECT_TRUE(books[0].chapters.isEmpty());
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("book data requested from DB")});

    // The argument is the book's number. Taken as a row key, 3 would select 'Zwei' and give
    // 'Anderes' instead of these two chapters.
    const QList<Chapter> chapters = db->GetChaptersForBook(3);
    ASSERT_EQ(chapters.size(), 2);
    EXPECT_EQ(chapters[0], Chapter(31, 2, QStringLiteral("Kapitel B")));
    EXPECT_EQ(chapters[1], Chapter(30, 1, QStringLiteral("Kapitel A")));

    const QList<Lesson> lessons = db->GetLessonForChapter(31);
    ASSERT_EQ(lessons.size(), 2);
    EXPECT_EQ(lessons[0].id, 102);
    EXPECT_EQ(lessons[0].number, 2);
    EXPECT_EQ(lessons[0].name, QStringLiteral("Zweite"));
    EXPECT_EQ(lessons[0].crowns, StatisticsLessonCrowns(0, 0, 0));
    EXPECT_TRUE(lessons[0].lessonWords.isEmpty());
    EXPECT_EQ(lessons[1].id, 101);

    // Word 40 is listed twice in the lesson and comes back twice, on both sides of 12: repeats are
    // neither merged nor sorted. An unknown lesson or book gives an empty list.
    const QList<LessonWords> words = db->GetWordsForLesson(102);
    EXPECT_EQ(words, (QList<LessonWords>{LessonWords(40), LessonWords(12), LessonWords(40)}));
    EXPECT_TRUE(db->GetWordsForLesson(999).isEmpty());
    EXPECT_TRUE(db->GetChaptersForBook(77).isEmpty());
}

TEST_F(ContentReader, NoBookIsShownWhenEveryFlagIsZero)
{
    // The table holds two well-formed rows, so the empty list comes from the flag and not from a
    // lack of data.
    Exec(path, QStringLiteral("INSERT INTO book VALUES (1, 1, 'A', 0), (2, 2, 'B', 0);"));
    EXPECT_TRUE(db->GetBookData().isEmpty());
}

TEST_F(ContentReader, WordLookupsMapEveryColumnByPosition)
{
    // Each cell names its own column: more[0] is "col3", more[9] is "col12". A mapping that is off
    // by one position therefore shows at once in the text it returns.
    QStringList more;
    for (int col = 3; col < 36; ++col)
        more << QStringLiteral("col%1").arg(col);
    AddWord(path, 40, QStringLiteral("Haus"), 2, more);
    AddWord(path, 12, QStringLiteral("Katze"), 1, {QStringLiteral("ˈkat͡sə"), QStringLiteral("Katze"), QStringLiteral("Katzen")});
    AddWord(path, 7, QStringLiteral("Obst"), std::nullopt); // no plural, no gender stored, NULL texts

    const Word house = db->GetWordFromIndex(40);
    EXPECT_EQ(house.index, 40);
    EXPECT_EQ(house.lemma, QStringLiteral("Haus"));
    EXPECT_EQ(house.genus, 2);
    EXPECT_EQ(house.ipa, QStringLiteral("col3"));
    EXPECT_EQ(house.nominativSingular, QStringLiteral("col4"));
    EXPECT_EQ(house.genitivPlural, QStringLiteral("col11"));
    EXPECT_EQ(house.meaning, QStringLiteral("col12"));
    EXPECT_EQ(house.example, QStringLiteral("col13"));
    // The translations start at column 14 in the order of the languages enum, so value 0 reads
    // "col14" and value 1 reads "col15". Reordering the enum without the columns would swap
    // languages.
    for (int lang = 0; lang < kLanguageCount; ++lang)
        EXPECT_EQ(house.Translation(static_cast<languages>(lang)), QStringLiteral("col%1").arg(14 + lang));

    // NULL columns become default values: 0 for the gender and empty strings for the texts. A word
    // without a stored gender therefore reads the same as one stored with 0.
    const Word fruit = db->GetWordFromIndex(7);
    EXPECT_EQ(fruit.index, 7);
    EXPECT_EQ(fruit.genus, 0);
    EXPECT_TRUE(fruit.ipa.isEmpty() && fruit.nominativPlural.isEmpty() && fruit.turkish.isEmpty());

    // An id that is not in the table gives a default-constructed Word, not an error, so a caller
    // has to compare with Word() to notice it.
    EXPECT_EQ(db->GetWordFromIndex(999), Word());
    EXPECT_EQ(db->GetWordSimpleFromIndex(12).lemma, QStringLiteral("Katze"));
    EXPECT_EQ(db->GetWordSimpleFromIndex(12).genus, 1);
    EXPECT_EQ(db->GetWordSimpleFromIndex(999), WordSimple());

    // The round loader: one query for all ids, the order of the ids, twice asked comes twice,
    // missing ids left out.
    auto lemmas = [](const QList<Word>& words) {
        QStringList l;
        for (const auto& w : words)
            l << w.lemma;
        return l;
    };
    EXPECT_EQ(lemmas(db->GetWordFromIndex(QList<int32_t>{40, 12, 40})),
              (QStringList{QStringLiteral("Haus"), QStringLiteral("Katze"), QStringLiteral("Haus")}));
    EXPECT_EQ(lemmas(db->GetWordFromIndex(QList<int32_t>{7, 555, 40})),
              (QStringList{QStringLiteral("Obst"), QStringLiteral("Haus")}));
    // Capturing starts only here, so the earlier look-ups cannot add lines. An empty id list must
    // return without logging anything, neither a request nor a failure.
    LogCapture log;
    EXPECT_TRUE(db->GetWordFromIndex(QList<int32_t>{}).isEmpty());
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(ContentReader, SettingsAndWordCount)
{
    Exec(path, QStringLiteral("INSERT INTO settings VALUES (1, 'version', 7), (2, 'other', 3);"));
    for (int i = 0; i < 5; ++i)
        AddWord(path, i, QStringLiteral("W%1").arg(i), 0);
    LogCapture log;
    EXPECT_EQ(db->GetSetting(QStringLiteral("version")), 7);
    // A setting that does not exist reads as 0, the same value a failed read gives. The log is
    // what tells the two apart.
    EXPECT_EQ(db->GetSetting(QStringLiteral("missing")), 0);
    EXPECT_TRUE(log.Contains(QStringLiteral("version value requested from DB")));

    db->StartRoutine(db->GetWordCountInDatabase());
    EXPECT_EQ(db->wordCountInDatabase, 5); // the count is there after the first step
    EXPECT_TRUE(log.Contains(QStringLiteral("Requesting total word count in the database")));

    // A file without a settings table reads as version 0.
    Exec(path, QStringLiteral("DROP TABLE settings; DROP TABLE dictionary;"));
    // Without this, lines from the successful reads above would still be in the capture when the
    // failure messages are looked for.
    log.Clear();
    EXPECT_EQ(db->GetSetting(QStringLiteral("version")), 0);
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (Getting version version): no such table: settings")))
        << log.Lines().join(QLatin1Char('\n')).toStdString();
    // A failed count keeps the value.
    db->StartRoutine(db->GetWordCountInDatabase());
    EXPECT_EQ(db->wordCountInDatabase, 5);
    EXPECT_TRUE(log.Contains(QStringLiteral("Database Command Failed (Requesting total word count) no such table: dictionary")));
}

// The count read from the ends of the id range agrees with counting the rows on every table shape
// that can meet it: ids of the content build (0..n-1 as the rowid), an empty table, ids that do
// not start at 0, and ids that are a plain column (NULLs and repeats).
TEST(ContentWordCount, AgreesWithCountingTheRows)
{
    // schema goes between the brackets of CREATE TABLE and rows goes behind VALUES, both as they
    // stand. count is the number of rows whose id is not NULL.
    struct Case {
        const char* name;
        const char* schema;
        const char* rows;
        int count;
    };
    // Taking the highest id plus one is right only for ids 0..n-1. With ids 5, 6, 9 it would give
    // 10 for 3 rows, and with 0, 0, NULL, 7 it would give 8 where COUNT(id) gives 3. In the
    // two-column key, id stands in a primary key but is not the rowid, so it may repeat: 0, 0, 5
    // are three rows.
    const Case cases[] = {
        {"rowid ids 0..n-1", "id INTEGER PRIMARY KEY, lemma TEXT", "(0,'a'),(1,'b'),(2,'c'),(3,'d')", 4},
        {"rowid, empty", "id INTEGER PRIMARY KEY, lemma TEXT", "", 0},
        {"rowid ids from 5", "id INTEGER PRIMARY KEY, lemma TEXT", "(5,'a'),(6,'b'),(9,'c')", 3},
        {"plain id column with NULL and repeats", "id INTEGER, lemma TEXT", "(0,'a'),(0,'b'),(NULL,'c'),(7,'d')", 3},
        {"lower-case integer key", "id integer primary key, lemma TEXT", "(0,'a'),(1,'b')", 2},
        {"key of two columns", "id INTEGER, lemma TEXT, PRIMARY KEY (id, lemma)", "(0,'a'),(0,'b'),(5,'c')", 3},
    };
    Log::SetStderrEnabled(false);
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Engine engine;
        TempDataFolder folder;
        const QString path = folder.File(QStringLiteral("my_database.sqlite"));
        Exec(path, QStringLiteral("CREATE TABLE dictionary (%1);").arg(QLatin1String(tc.schema)));
        // VALUES with nothing behind it is a syntax error in SQL, so the empty table gets no
        // INSERT at all.
        if (*tc.rows)
            Exec(path, QStringLiteral("INSERT INTO dictionary VALUES %1;").arg(QLatin1String(tc.rows)));
        auto* db = new DatabaseManager();
        db->SetActive(false);
        db->connectionString = sql::ConnectionStringFor(path);
        // A failed count leaves the old value in place. Starting from -1, which no case expects,
        // keeps such a failure from passing as the 0 of the empty table.
        db->wordCountInDatabase = -1;
        db->StartRoutine(db->GetWordCountInDatabase());
        EXPECT_EQ(db->wordCountInDatabase, tc.count);
        // Checks the hand-written number against SQLite too, so a wrong entry in the case table
        // cannot hide behind a reader that agrees with it.
        EXPECT_EQ(Rows(path, QStringLiteral("SELECT COUNT(id) FROM dictionary")).at(0).at(0), QString::number(tc.count));
        engine.DestroyAllObjects();
    }
}

// On the built fixture content database the count is the number of entries, the last id count - 1.
TEST(ContentWordCount, BuiltContentCountsEveryEntry)
{
    const QString built = BuiltFixtureDatabase();
    if (built.isEmpty() || !QFile::exists(built))
        GTEST_SKIP() << "no built content database";
    Engine engine;
    auto* db = new DatabaseManager();
    db->SetActive(false);
    db->connectionString = sql::ConnectionStringFor(built);
    db->StartRoutine(db->GetWordCountInDatabase());
    EXPECT_EQ(QString::number(db->wordCountInDatabase), Rows(built, QStringLiteral("SELECT COUNT(id) FROM dictionary")).at(0).at(0));
    // Holds only if the ids run from 0 without a gap: four entries with ids 0..3 give 3 + 1 = 4.
    // On an empty table max(id) is NULL, Rows returns "NULL" and the comparison fails.
    EXPECT_EQ(Rows(built, QStringLiteral("SELECT max(id) + 1 FROM dictionary")).at(0).at(0), QString::number(db->wordCountInDatabase));
    engine.DestroyAllObjects();
}

namespace {

// The search runs the same cases on a dictionary without and with the trigram index of the
// lemmas (which the content build adds): both must give the same words in the same order.
class ContentSearch : public ContentReader, public ::testing::WithParamInterface<bool> {
protected:
    // Call after the words are in: the index holds what the dictionary holds at that moment.
    void IndexIfAsked()
    {
        if (!GetParam())
            return;
        // With content='' the index keeps no copy of the lemmas, so a hit can be traced back only
        // through its rowid. That is why the rowid must be the dictionary id. Nothing updates the
        // index when the dictionary changes later.
        Exec(path, QStringLiteral(
            "CREATE VIRTUAL TABLE lemma_search USING fts5(lemma, tokenize='trigram', content='', columnsize=0);"
            "INSERT INTO lemma_search(rowid, lemma) SELECT id, lemma FROM dictionary;"));
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Dictionary, ContentSearch, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ between the parameters.
                             return info.param ? std::string("WithLemmaIndex") : std::string("RowsOnly");
                         });

TEST_P(ContentSearch, SearchPutsBeginningsFirstAndCountsDistinctWords)
{
    // Row order is not alphabetical; the search keeps it within each pass.
    AddWord(path, 0, QStringLiteral("Hausboot"), 2);
    AddWord(path, 1, QStringLiteral("Haus"), 2);
    AddWord(path, 2, QStringLiteral("Baum"), 0);
    AddWord(path, 3, QStringLiteral("Rathaus"), 2);
    AddWord(path, 4, QStringLiteral("Gasthaus"), 2);
    AddWord(path, 5, QStringLiteral("Krankenhaus"), 2);
    AddWord(path, 6, QStringLiteral("Schneehase"), 0);
    AddWord(path, 7, QStringLiteral("Hausarzt"), 0);
    AddWord(path, 8, QStringLiteral("Treibhaus"), 2);
    IndexIfAsked();

    // The first pass finds the lemmas that begin with the phrase, in row order: 0, 1, 7. The
    // second adds those that merely contain it: 3, 4, 5, 8. Hausarzt (7) thus comes before Rathaus
    // (3) although its row is later. Baum and Schneehase match in neither pass.
    EXPECT_EQ(Ids(db->WordSearchByPhrase(QStringLiteral("haus"), 50)), (QList<int32_t>{0, 1, 7, 3, 4, 5, 8}));
    // The first two lemmas that begin with the phrase, then one that contains it: the limit
    // counts distinct words (the second pass skips lemmas that begin with the phrase).
    EXPECT_EQ(Ids(db->WordSearchByPhrase(QStringLiteral("haus"), 4)), (QList<int32_t>{0, 1, 7, 3}));
    // The beginnings alone fill this limit, so Hausarzt and the words that only contain the phrase
    // are cut off. A limit of 0 gives an empty list, not an unlimited one.
    EXPECT_EQ(Ids(db->WordSearchByPhrase(QStringLiteral("Haus"), 2)), (QList<int32_t>{0, 1}));
    EXPECT_TRUE(db->WordSearchByPhrase(QStringLiteral("haus"), 0).isEmpty());
    EXPECT_TRUE(db->WordSearchByPhrase(QStringLiteral("xyz"), 10).isEmpty());
    // An empty phrase matches everything, in row order.
    EXPECT_EQ(db->WordSearchByPhrase(QString(), 100).size(), 9);
}

TEST_F(ContentReader, TheLemmaIndexServesPhrasesOfThreeLettersOrMore)
{
    AddWord(path, 0, QStringLiteral("Haus"), 2);
    Exec(path, QStringLiteral(
        "CREATE VIRTUAL TABLE lemma_search USING fts5(lemma, tokenize='trigram', content='', columnsize=0);"
        "INSERT INTO lemma_search(rowid, lemma) SELECT id, lemma FROM dictionary;"));
    // A word the index does not know shows which path a search took.
    AddWord(path, 1, QStringLiteral("Hausmaus"), 1);
    // "hau" is answered from the index alone, so Hausmaus, added after the index was filled, stays
    // unfound. A trigram index has no entry for the two letters "ha", and the "_" in "h_us" is a
    // wildcard, so both of these go over the rows and find both words. Whoever adds words to an
    // indexed dictionary must fill the index again.
    EXPECT_EQ(Ids(db->WordSearchByPhrase(QStringLiteral("hau"), 10)), (QList<int32_t>{0}));
    EXPECT_EQ(Ids(db->WordSearchByPhrase(QStringLiteral("ha"), 10)), (QList<int32_t>{0, 1}));
    EXPECT_EQ(Ids(db->WordSearchByPhrase(QStringLiteral("h_us"), 10)), (QList<int32_t>{0, 1}));
}

TEST(ContentReaderFixture, SearchGivesTheSameWordsWithAndWithoutTheLemmaIndex)
{
    const QString built = BuiltFixtureDatabase();
    if (built.isEmpty())
        GTEST_SKIP() << "fixture content database not built";
    Log::SetStderrEnabled(false);
    Engine engine;
    TempDataFolder folder;
    const QString rowsOnly = folder.File(QStringLiteral("rows_only.sqlite"));
    // Works on a copy, so dropping the index leaves the built database as it was. Both files then
    // hold the same rows in the same order, and a difference in results can come only from the
    // search path.
    WriteBytes(rowsOnly, ReadBytes(built));
    Exec(rowsOnly, QStringLiteral("DROP TABLE lemma_search"));

    auto* db = new DatabaseManager();
    db->SetActive(false);
    // The phrases have three letters and no wildcard, so the indexed file really answers them from
    // its index. Shorter ones would go over the rows in both files and compare nothing.
    for (const char* phrase : {"ung", "UNG", "haus", "zei", "see", "tei", "übu", "käs", "mäd", "ter", "ein", "xyz"}) {
        // The small limits check the order as well as the matches: if the two paths ranked words
        // differently, a cut after 1 or 3 would keep different ones.
        for (int limit : {1, 3, 50}) {
            // The same manager serves both files, since a search uses the connection string set at
            // the time of the call.
            db->connectionString = sql::ConnectionStringFor(built);
            const QList<WordSimple> indexed = db->WordSearchByPhrase(QString::fromUtf8(phrase), limit);
            db->connectionString = sql::ConnectionStringFor(rowsOnly);
            const QList<WordSimple> scanned = db->WordSearchByPhrase(QString::fromUtf8(phrase), limit);
            // Has to stop the test on a mismatch, because the loop below indexes both lists up to
            // the length of the first.
            ASSERT_EQ(indexed.size(), scanned.size()) << phrase << " " << limit;
            for (qsizetype i = 0; i < indexed.size(); ++i)
                EXPECT_EQ(indexed[i].index, scanned[i].index) << phrase << " " << limit << " #" << i;
        }
    }
    engine.DestroyAllObjects();
}

TEST_P(ContentSearch, SearchWithFewBeginningsStillFillsTheLimit)
{
    // The first two rows are the only lemmas that begin with the phrase; four later rows
    // contain it. With a limit of 3 the result holds 3 distinct words.
    AddWord(path, 0, QStringLiteral("Tischbein"), 0);
    AddWord(path, 1, QStringLiteral("Tischler"), 0);
    AddWord(path, 2, QStringLiteral("Schreibtisch"), 0);
    AddWord(path, 3, QStringLiteral("Esstisch"), 0);
    AddWord(path, 4, QStringLiteral("Nachttisch"), 0);
    AddWord(path, 5, QStringLiteral("Couchtisch"), 0);
    IndexIfAsked();
    const QList<WordSimple> found = db->WordSearchByPhrase(QStringLiteral("tisch"), 3);
    // The two beginnings take two of the three places and Schreibtisch, the first of the other
    // four in row order, takes the last. If the second pass offered 0 and 1 again, they would use
    // up that place.
    EXPECT_EQ(Ids(found), (QList<int32_t>{0, 1, 2}));
    EXPECT_EQ(found[2].lemma, QStringLiteral("Schreibtisch"));
}

TEST_P(ContentSearch, SearchFoldsUmlautsAndHandlesQuotes)
{
    // SQLite's own LIKE folds only ASCII letters, so matching "über" with "Überfall" needs folding
    // beyond it. Words with quotes and "%" sit in the same table because such characters have a
    // meaning in SQL or in an index query.
    AddWord(path, 0, QStringLiteral("Überfall"), 0);
    AddWord(path, 1, QStringLiteral("Ärger"), 0);
    AddWord(path, 2, QStringLiteral("Verärgerung"), 1);
    AddWord(path, 3, QStringLiteral("Öl"), 2);
    AddWord(path, 4, QStringLiteral("Straße"), 1);
    AddWord(path, 5, QStringLiteral("Rock'n'Roll"), 0);
    AddWord(path, 6, QStringLiteral("\"Zitat\""), 2);
    AddWord(path, 7, QStringLiteral("Café"), 2);
    AddWord(path, 8, QStringLiteral("Frühstück"), 2);
    AddWord(path, 9, QStringLiteral("Prozent%satz"), 0);
    AddWord(path, 10, QStringLiteral("ẞ-Test"), 0);
    IndexIfAsked();

    struct Case {
        QString phrase;
        QList<int32_t> ids;
    };
    // "ÄRGER" gives 1 and then 2: Ärger begins with it, Verärgerung contains it. "STRASSE" finds
    // nothing, because folding changes case but does not turn ß into ss. The quotes, the DROP
    // TABLE text and NEAR(a b), which is query syntax for FTS5, must all be taken as plain text to
    // look for.
    const Case cases[] = {
        {QStringLiteral("über"), {0}},
        {QStringLiteral("ÄRGER"), {1, 2}},
        {QStringLiteral("ärger"), {1, 2}},
        {QStringLiteral("öl"), {3}},
        {QStringLiteral("straße"), {4}},
        {QStringLiteral("STRASSE"), {}},
        {QStringLiteral("'n'"), {5}},
        {QStringLiteral("n'r"), {5}},
        {QStringLiteral("\"zi"), {6}},
        {QStringLiteral("CAFÉ"), {7}},
        {QStringLiteral("ÜHSTÜ"), {8}},
        {QStringLiteral("'); DROP TABLE dictionary; --"), {}},
        {QStringLiteral("\"\"\""), {}},
        {QStringLiteral("zitat\""), {6}},
        {QStringLiteral("NEAR(a b)"), {}},
        {QStringLiteral("t%satz"), {9}},       // "%" stays a wildcard
        {QStringLiteral("fr_h"), {8}},         // and "_" too
        {QStringLiteral("ß-t"), {10}},         // capital sharp s folds to ß
    };
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(Ids(db->WordSearchByPhrase(c.phrase, 30)), c.ids) << c.phrase.toStdString();
    // A failed search also returns an empty list, so the cases that expect no hits would pass on
    // an error. This check rules that out.
    EXPECT_FALSE(log.AnyStartsWith(QStringLiteral("Database Command Failed")));
    // Still finding a word shows that the DROP TABLE phrase was searched for and not run.
    EXPECT_EQ(db->GetWordSimpleFromIndex(0).lemma, QStringLiteral("Überfall"));
}

TEST_F(ContentReader, EveryReadLogsItsFailureAndReturnsItsDefault)
{
    // returnsDefault makes one read and tells whether it gave its default, which lets reads with
    // different result types share one loop.
    struct Op {
        const char* name;
        std::function<bool(DatabaseManager&)> returnsDefault;
        QString logPrefix;
    };
    // The last entry has the same prefix as GetWordSimpleFromIndex, so that log line alone does
    // not tell which of the two reads failed.
    const std::vector<Op> ops = {
        {"GetBookData", [](DatabaseManager& d) { return d.GetBookData().isEmpty(); },
         QStringLiteral("Database Command Failed (Getting book data): ")},
        {"GetChaptersForBook", [](DatabaseManager& d) { return d.GetChaptersForBook(3).isEmpty(); },
         QStringLiteral("Database Command Failed (Getting chapter for book): book id: 3, ")},
        {"GetLessonForChapter", [](DatabaseManager& d) { return d.GetLessonForChapter(1).isEmpty(); },
         QStringLiteral("Database Command Failed (Getting lesson for chapter): ")},
        {"GetWordsForLesson", [](DatabaseManager& d) { return d.GetWordsForLesson(1).isEmpty(); },
         QStringLiteral("Database Command Failed (Getting words for lesson): ")},
        {"GetWordFromIndex list", [](DatabaseManager& d) { return d.GetWordFromIndex(QList<int32_t>{1, 2}).isEmpty(); },
         QStringLiteral("Database Command Failed (Get Words from index): ")},
        {"GetWordFromIndex", [](DatabaseManager& d) { return d.GetWordFromIndex(1) == Word(); },
         QStringLiteral("Database Command Failed (Get Word from index): ")},
        {"GetWordSimpleFromIndex", [](DatabaseManager& d) { return d.GetWordSimpleFromIndex(1) == WordSimple(); },
         QStringLiteral("Database Command Failed (Get WordSimple from index): ")},
        {"GetSetting", [](DatabaseManager& d) { return d.GetSetting(QStringLiteral("version")) == 0; },
         QStringLiteral("Database Command Failed (Getting version version): ")},
        {"WordSearchByPhrase", [](DatabaseManager& d) { return d.WordSearchByPhrase(QStringLiteral("a"), 10).isEmpty(); },
         QStringLiteral("Database Command Failed (Get WordSimple from index): ")},
    };
    // Files that are no content database: random bytes, empty, truncated; and no path at all.
    QByteArray random(8192, '\0');
    // A fixed formula instead of a random generator, so each run writes the same bytes: 13 for i =
    // 0, (7919 + 13) % 251 = 151 for i = 1. They do not form an SQLite header.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    // The first 1500 bytes keep the SQLite header, so the file looks like a database at its start
    // but ends too early.
    QByteArray truncated = ReadBytes(path);
    truncated.truncate(1500);
    struct Broken {
        const char* name;
        std::optional<QByteArray> bytes; // nullopt: no connection string
    };
    // SQLite takes a file of zero length for a database without tables, so there the reads fail on
    // a missing table and not on the file format.
    const Broken broken[] = {{"random bytes", random}, {"empty file", QByteArray()}, {"truncated", truncated}, {"unset path", std::nullopt}};
    for (const Broken& b : broken) {
        const QString brokenPath = folder.File(QStringLiteral("broken.sqlite"));
        if (b.bytes)
            WriteBytes(brokenPath, *b.bytes);
        db->connectionString = b.bytes ? sql::ConnectionStringFor(brokenPath) : QString();
        for (const Op& op : ops) {
            // A new capture for each read, so the count of failures below belongs to this one
            // alone.
            LogCapture log;
            EXPECT_TRUE(op.returnsDefault(*db)) << b.name << ": " << op.name;
            QStringList failures;
            for (const QString& line : log.Lines())
                if (line.startsWith(QStringLiteral("Database Command Failed")))
                    failures << line;
            // One failed read must log one failure, not several. Other lines, such as the note
            // that book data was requested, are filtered out before. The ASSERT also guards
            // failures[0] below.
            ASSERT_EQ(failures.size(), 1) << b.name << ": " << op.name << "\n" << log.Lines().join('\n').toStdString();
            EXPECT_TRUE(failures[0].startsWith(op.logPrefix)) << failures[0].toStdString();
            EXPECT_GT(failures[0].size(), op.logPrefix.size()) << "the failure's own message follows";
        }
    }
}

TEST_F(ContentReader, PartialResultsOnAFailureMidRead)
{
    // A lesson row whose id is text fails the read there; the rows before it are returned.
    Exec(path, QStringLiteral("INSERT INTO lesson VALUES (1, 5, 1, 'Gut', 9), (2, 'kaputt', 2, 'Schlecht', 9), (3, 6, 3, 'Danach', 9);"));
    LogCapture log;
    // SQLite stores 'kaputt' in the INTEGER column as text, so the row is only refused when its id
    // is read. 'Danach' comes after it and is never reached. A caller cannot see from the list
    // that it was cut short; the log line alone tells.
    const QList<Lesson> lessons = db->GetLessonForChapter(9);
    ASSERT_EQ(lessons.size(), 1);
    EXPECT_EQ(lessons[0].name, QStringLiteral("Gut"));
    EXPECT_TRUE(log.AnyStartsWith(QStringLiteral("Database Command Failed (Getting lesson for chapter): ")));
}

TEST(ContentReaderFixture, ReadsTheBuiltFixtureContent)
{
    const QString fixture = BuiltFixtureDatabase();
    if (fixture.isEmpty())
        GTEST_SKIP() << "fixture content database not built";
    Log::SetStderrEnabled(false);
    Engine engine;
    auto* db = new DatabaseManager();
    db->SetActive(false); // only the reader and the flags; its loading sequence does not run
    db->connectionString = sql::ConnectionStringFor(fixture);
    LogCapture log;
    // Ties the content build to the program: raising the version on one side without the other
    // fails here.
    EXPECT_EQ(db->GetSetting(QStringLiteral("version")), db->currentDatabaseVersion);
    db->StartRoutine(db->GetWordCountInDatabase());
    ASSERT_GT(db->wordCountInDatabase, 0);
    // Ids run from 0 to the count minus one.
    EXPECT_EQ(db->GetWordSimpleFromIndex(0).index, 0);
    // Needs the count from the routine above. The ASSERT_GT before it keeps an empty table from
    // turning this into a look-up of id -1.
    EXPECT_EQ(db->GetWordSimpleFromIndex(db->wordCountInDatabase - 1).index, db->wordCountInDatabase - 1);
    const QList<Book> books = db->GetBookData();
    ASSERT_FALSE(books.isEmpty());
    int lessons = 0;
    // Walks down as the program's data is linked: chapters by the book's number, lessons by the
    // chapter's id. Only the total has to be above 0, so a single book or chapter may be empty.
    for (const Book& b : books)
        for (const Chapter& c : db->GetChaptersForBook(b.number))
            lessons += int(db->GetLessonForChapter(c.id).size());
    EXPECT_GT(lessons, 0);
    // Failed reads return empty or partial lists, which the totals above could hide.
    EXPECT_FALSE(log.AnyStartsWith(QStringLiteral("Database Command Failed")));
    engine.DestroyAllObjects();
}
