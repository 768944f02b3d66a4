/*
 * Loads a tab-separated table into memory and writes one back. Reading decodes the whole file,
 * splits it into lines and takes the first as the header, whose width each later line must match.
 * Writing passes header and rows alike through cleanField, so no cell can add a column or a line.
 */
#include "tsv.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace genuvo::content {

bool readTsv(const QString &path, Table &out, QString &error)
{
    // Drops what a reused Table held. When a later line fails, the rows accepted before it stay in
    // out.
    out = Table{};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError()) {
        error = QStringLiteral("%1 is not valid UTF-8").arg(path);
        return false;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lineNo = 0;
    for (QString line : lines) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Text ending in a newline splits into one extra empty piece: "a\n1\n" gives "a", "1" and
        // "". Only that last piece is skipped; an earlier blank line counts as one empty field.
        if (line.isEmpty() && lineNo == lines.size())
            break; // final newline
        QStringList fields = line.split(QLatin1Char('\t'));
        if (lineNo == 1) {
            if (line.isEmpty()) {
                error = QStringLiteral("%1: missing header line").arg(path);
                return false;
            }
            out.header = fields;
            continue;
        }
        if (fields.size() != out.header.size()) {
            error = QStringLiteral("%1:%2: %3 fields, header has %4")
                        .arg(path)
                        .arg(lineNo)
                        .arg(fields.size())
                        .arg(out.header.size());
            return false;
        }
        out.rows.push_back(std::move(fields));
    }
    // Reached with no header for a zero-byte file, whose single empty piece ends the loop at once.
    if (out.header.isEmpty()) {
        error = QStringLiteral("%1: empty file").arg(path);
        return false;
    }
    return true;
}

QString cleanField(const QString &text)
{
    QString s;
    s.reserve(text.size());
    bool lastBlank = false;
    for (QChar c : text) {
        const bool blank = c.isSpace() || c.category() == QChar::Other_Control;
        if (blank) {
            // Only the first blank of a run is written, so "a\t\n b" becomes "a b".
            if (!lastBlank)
                s += QLatin1Char(' ');
            lastBlank = true;
        } else {
            s += c;
            lastBlank = false;
        }
    }
    return s.trimmed();
}

bool writeTsv(const QString &path, const Table &table, QString &error)
{
    // QSaveFile writes to a temporary file, so an existing table stays intact until commit
    // replaces it.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    QString out;
    auto appendRow = [&out](const QStringList &fields) {
        for (int i = 0; i < fields.size(); ++i) {
            if (i)
                out += QLatin1Char('\t');
            out += cleanField(fields[i]);
        }
        out += QLatin1Char('\n');
    };
    appendRow(table.header);
    for (const QStringList &r : table.rows)
        appendRow(r);
    f.write(out.toUtf8());
    // A failed write also surfaces here, since QSaveFile remembers it and commit then returns
    // false.
    if (!f.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

} // namespace genuvo::content
