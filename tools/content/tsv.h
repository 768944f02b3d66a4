// Plain tab-separated tables as committed under data/content: UTF-8, one header line with the
// column names, one row per line, no quoting. Fields never hold a tab or a line break; the
// writer replaces both by a blank so that a stray character in a source cannot shift columns.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace genuvo::content {

struct Table {
    QStringList header;
    std::vector<QStringList> rows;
};

// Reads a table. Fails (returns false and sets error) on a missing file, invalid UTF-8, or a row
// whose field count differs from the header's.
bool readTsv(const QString &path, Table &out, QString &error);

// Writes a table; returns false and sets error when the file cannot be written.
bool writeTsv(const QString &path, const Table &table, QString &error);

// A field made safe for the format: tabs, line breaks and other control characters become
// blanks, runs of blanks collapse and the ends are trimmed.
QString cleanField(const QString &text);

} // namespace genuvo::content
