#pragma once
// Small content databases for the store tests, built with the content schema (columns by position
// as the reader addresses them), plus helpers for temporary data folders and raw SQL checks.
#include "platform/files.h"
#include "platform/sqlite.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gv::test {

// A temporary data folder that Files::DataPath() points at while it lives.
class TempDataFolder {
public:
    TempDataFolder()
    {
        previous_ = Files::DataPath();
        Files::SetDataPath(dir_.path());
        Files::CreateDir(DataDir());
    }
    ~TempDataFolder() { Files::SetDataPath(previous_); }
    QString Path() const { return dir_.path(); }
    QString DataDir() const { return Files::Join(dir_.path(), QStringLiteral("data")); }
    QString File(const QString& name) const { return Files::Join(DataDir(), name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Runs SQL directly (test set-up and checks), failing the test on error.
inline void Exec(const QString& path, const QString& sqlText)
{
    try {
        sql::Connection c(sql::ConnectionStringFor(path));
        c.Execute(sqlText);
    } catch (const sql::Error& e) {
        ADD_FAILURE() << "SQL failed: " << e.Message().toStdString() << "\n" << sqlText.toStdString();
    }
}

// Every row of a query, each column as text ("NULL" for NULL).
inline std::vector<QStringList> Rows(const QString& path, const QString& query)
{
    std::vector<QStringList> rows;
    try {
        sql::Connection c(sql::ConnectionStringFor(path));
        sql::Statement s(c, query);
        while (s.Step()) {
            QStringList row;
            for (int i = 0; i < s.ColumnCount(); ++i)
                row << (s.IsNull(i) ? QStringLiteral("NULL") : s.GetText(i));
            rows.push_back(row);
        }
    } catch (const sql::Error& e) {
        ADD_FAILURE() << "SQL failed: " << e.Message().toStdString() << "\n" << query.toStdString();
    }
    return rows;
}

inline QString Quote(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The content tables with the column positions of the content schema. Column names that no query
// names are deliberately odd, so a reader that used names instead of positions would fail.
inline void CreateContentSchema(const QString& path)
{
    QString dict = QStringLiteral("CREATE TABLE dictionary (id INTEGER, lemma TEXT, g_x INTEGER, p_x TEXT");
    for (int i = 4; i < 36; ++i)
        dict += QStringLiteral(", c%1 TEXT").arg(i);
    dict += QStringLiteral(");");
    Exec(path, dict);
    Exec(path, QStringLiteral(
        "CREATE TABLE book (k INTEGER PRIMARY KEY, b_num INTEGER, b_name TEXT, b_shown INTEGER);"
        "CREATE TABLE chapter (k INTEGER PRIMARY KEY, c_id INTEGER, c_num INTEGER, c_name TEXT, book_ref INTEGER);"
        "CREATE TABLE lesson (k INTEGER PRIMARY KEY, l_id INTEGER, l_num INTEGER, l_name TEXT, chapter_ref INTEGER);"
        "CREATE TABLE lesson_words (k INTEGER PRIMARY KEY, w_id INTEGER, lesson_ref INTEGER);"
        "CREATE TABLE settings (k INTEGER PRIMARY KEY, setting TEXT, s_value INTEGER);"));
}

// A dictionary row: id, lemma, gender, and optional further texts for columns 3.. (ipa, forms, ...).
inline void AddWord(const QString& path, std::optional<int> id, std::optional<QString> lemma,
                    std::optional<int> genus, const QStringList& more = {})
{
    QString values = (id ? QString::number(*id) : QStringLiteral("NULL")) + QStringLiteral(", ")
                     + (lemma ? Quote(*lemma) : QStringLiteral("NULL")) + QStringLiteral(", ")
                     + (genus ? QString::number(*genus) : QStringLiteral("NULL"));
    for (int col = 3; col < 36; ++col) {
        const int k = col - 3;
        values += QStringLiteral(", ") + (k < more.size() ? Quote(more[k]) : QStringLiteral("NULL"));
    }
    Exec(path, QStringLiteral("INSERT INTO dictionary VALUES (") + values + QStringLiteral(");"));
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The fixture content database built by the content tables, when it has been built.
inline QString BuiltFixtureDatabase()
{
    const QByteArray dir = qgetenv("GENUVO_TEST_BINARY_DIR");
    if (dir.isEmpty())
        return {};
    const QString path = QString::fromUtf8(dir) + QStringLiteral("/tests/fixtures/my_database.sqlite");
    return QFile::exists(path) ? path : QString();
}

} // namespace gv::test
