/*
 * Defines the content tables once, as data, from which the CREATE TABLE statements, the expected
 * TSV headers and the index statements are derived. Each definition is a function-local static, so
 * it is built on first use and keeps one address that callers can compare. The order of columns is
 * binding: rows are inserted by position, and a leading pos column exists only in the database,
 * not in the TSV file.
 */
#include "schema.h"

namespace genuvo::content {

namespace {

constexpr ColumnType I = ColumnType::Integer;
constexpr ColumnType T = ColumnType::Text;

// Lists the columns in stored order: 14 fixed ones at positions 0 to 13, then the language
// columns. The table has no pos column, because id comes from the TSV file and is itself the key.
TableDef makeDictionary()
{
    TableDef t{"dictionary", {}, false, {}};
    t.columns = {{"id", I},
                 {"lemma", T},
                 {"genus", I},
                 {"ipa", T},
                 {"nominativ_singular", T},
                 {"nominativ_plural", T},
                 {"akkusativ_singular", T},
                 {"akkusativ_plural", T},
                 {"dativ_singular", T},
                 {"dativ_plural", T},
                 {"genitiv_singular", T},
                 {"genitiv_plural", T},
                 {"meaning", T},
                 {"example", T}};
    // Each string serves as both the SQL column name and the TSV header, so changing a spelling or
    // the order here requires the same change in dictionary.tsv.
    static const char *const langs[kLanguageCount] = {
        "catalan", "croatian", "czech",  "danish",     "dutch",      "english",  "finnish",  "french",
        "hungarian", "islandic", "italian", "latin",  "latvian",    "norweigan", "polish",  "portuguese",
        "romanian", "slovak",   "slovenian", "spanish", "swedish",  "turkish"};
    for (const char *l : langs)
        t.columns.push_back({l, T});
    return t;
}

} // namespace

const QStringList &languageColumns()
{
    // Collected once from the dictionary definition, so the language names are not kept in a
    // second list.
    static const QStringList names = [] {
        QStringList l;
        const TableDef &d = dictionaryTable();
        for (int i = kColFirstLanguage; i < kDictionaryColumnCount; ++i)
            l << QString::fromLatin1(d.columns[i].name);
        return l;
    }();
    return names;
}

QStringList TableDef::tsvColumns() const
{
    QStringList names;
    // Skips the generated pos column. For settings this gives "setting" and "value".
    for (size_t i = hasPosColumn ? 1 : 0; i < columns.size(); ++i)
        names << QString::fromLatin1(columns[i].name);
    return names;
}

// The first column becomes the primary key and the others NOT NULL. For ipa_generated the result
// is "CREATE TABLE ipa_generated (word_id INTEGER PRIMARY KEY)".
QString TableDef::createSql() const
{
    QStringList cols;
    for (size_t i = 0; i < columns.size(); ++i) {
        QString c = QString::fromLatin1(columns[i].name) + QLatin1Char(' ')
                    + (columns[i].type == ColumnType::Integer ? QStringLiteral("INTEGER")
                                                              : QStringLiteral("TEXT"));
        // SQLite makes an INTEGER PRIMARY KEY an alias of the rowid, so the key needs no index of
        // its own.
        if (i == 0)
            c += QStringLiteral(" PRIMARY KEY");
        else
            c += QStringLiteral(" NOT NULL");
        cols << c;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(name), cols.join(QStringLiteral(", ")));
}

const TableDef &dictionaryTable()
{
    static const TableDef t = makeDictionary();
    return t;
}

const TableDef &bookTable()
{
    // pos is the primary key and keeps the file order; number is what chapters refer to, so a
    // unique index guards it.
    static const TableDef t{"book", {{"pos", I}, {"number", I}, {"name", T}, {"shown", I}}, true,
                            {QStringLiteral("CREATE UNIQUE INDEX book_number ON book(number)")}};
    return t;
}

const TableDef &chapterTable()
{
    // Lessons refer to chapter_id, which must be unique. The number column carries no such
    // constraint.
    static const TableDef t{"chapter",
                            {{"pos", I}, {"chapter_id", I}, {"number", I}, {"name", T}, {"book_ref", I}},
                            true,
                            {QStringLiteral("CREATE UNIQUE INDEX chapter_id ON chapter(chapter_id)"),
                             QStringLiteral("CREATE INDEX chapter_book_ref ON chapter(book_ref)")}};
    return t;
}

const TableDef &lessonTable()
{
    static const TableDef t{"lesson",
                            {{"pos", I}, {"lesson_id", I}, {"number", I}, {"name", T}, {"chapter_ref", I}},
                            true,
                            {QStringLiteral("CREATE UNIQUE INDEX lesson_id ON lesson(lesson_id)"),
                             QStringLiteral("CREATE INDEX lesson_chapter_ref ON lesson(chapter_ref)")}};
    return t;
}

const TableDef &lessonWordsTable()
{
    // Neither index is unique, so the database itself accepts the same word twice in a lesson.
    static const TableDef t{"lesson_words",
                            {{"pos", I}, {"word_id", I}, {"lesson_ref", I}},
                            true,
                            {QStringLiteral("CREATE INDEX lesson_words_lesson_ref ON lesson_words(lesson_ref)"),
                             QStringLiteral("CREATE INDEX lesson_words_word_id ON lesson_words(word_id)")}};
    return t;
}

const TableDef &settingsTable()
{
    // The unique index allows one row per setting name, so a second "version" row makes the build
    // fail.
    static const TableDef t{"settings", {{"pos", I}, {"setting", T}, {"value", I}}, true,
                            {QStringLiteral("CREATE UNIQUE INDEX settings_setting ON settings(setting)")}};
    return t;
}

const TableDef &ipaGeneratedTable()
{
    static const TableDef t{"ipa_generated", {{"word_id", I}}, false, {}};
    return t;
}

const TableDef &genderPairsTable()
{
    // With word_id as the primary key a word can have only one row here, and so belongs to at most
    // one group; the index serves lookups by group.
    static const TableDef t{"gender_pairs", {{"word_id", I}, {"group_id", I}, {"kind", T}, {"hint", T}}, false,
                            {QStringLiteral("CREATE INDEX gender_pairs_group_id ON gender_pairs(group_id)")}};
    return t;
}

// This is the order in which tables are loaded and created. The build picks settings by its index
// 5, so a new table is best added at the end.
std::vector<const TableDef *> allTables()
{
    return {&dictionaryTable(),  &bookTable(),     &chapterTable(),      &lessonTable(),
            &lessonWordsTable(), &settingsTable(), &ipaGeneratedTable(), &genderPairsTable()};
}

} // namespace genuvo::content
