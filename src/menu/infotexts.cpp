/*
 * Supplies titles and Markdown bodies as two lists that match by index, so a change of order in
 * one needs the same change in the other. The first body is read from an embedded resource on each
 * call and run through a line-by-line converter that flattens pipe tables; the other two are
 * translated literals.
 */
#include "infotexts.h"

#include <QFile>
#include <QRegularExpression>

namespace gv::InfoTexts {
namespace {

// Drops at most one pipe from each end, so the borders make no empty cells, while empty cells
// inside stay and later ones keep their column: "| A | | C |" gives A, an empty string and C.
QStringList Cells(const QString& line)
{
    QString inner = line.trimmed();
    if (inner.startsWith(QLatin1Char('|')))
        inner.remove(0, 1);
    if (inner.endsWith(QLatin1Char('|')))
        inner.chop(1);
    QStringList cells = inner.split(QLatin1Char('|'));
    for (QString& c : cells)
        c = c.trimmed();
    return cells;
}

bool IsSeparator(const QString& line)
{
    static const QRegularExpression separator(QStringLiteral("^\\s*\\|?\\s*:?-{3,}:?\\s*(\\|\\s*:?-{3,}:?\\s*)*\\|?\\s*$"));
    return separator.match(line).hasMatch();
}

} // namespace

QStringList Titles()
{
    return {QObject::tr("Quellen des Wörterbuchs"), QObject::tr("Schrift, Bilder, Klänge und Bibliotheken"),
            QObject::tr("Lizenz")};
}

QString SourcesMarkdown()
{
    QFile f(QStringLiteral(":/Genuvo/menu/QUELLEN.md"));
    // On failure Readable turns the empty string into a single newline, so Texts still returns
    // three entries.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString Readable(const QString& markdown)
{
    // Field names of the sources table, in its column order after the name.
    const QStringList labels = {QObject::tr("Übernommen"), QObject::tr("Lizenz"), QObject::tr("Herkunft")};
    QStringList out;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    bool inTable = false;
    bool header = false;
    for (const QString& line : lines) {
        const bool tableLine = line.trimmed().startsWith(QLatin1Char('|'));
        if (!tableLine) {
            inTable = false;
            out << line;
            continue;
        }
        if (!inTable) {
            inTable = true;
            header = true; // the first line of a table names its columns
            continue;
        }
        // Checked only until a table's first separator, so a later row of dashes is kept as data.
        if (header && IsSeparator(line)) {
            header = false;
            continue;
        }
        const QStringList cells = Cells(line);
        if (cells.isEmpty())
            continue;
        QString block = QStringLiteral("**") + cells[0] + QStringLiteral("**");
        // Cell i takes label i - 1, as cell 0 is the bold name; cells from index 4 on get no
        // label. Two spaces before the newline make a Markdown line break inside the block.
        for (int i = 1; i < cells.size(); ++i)
            block += QStringLiteral("  \n") + (i - 1 < labels.size() ? labels[i - 1] + QStringLiteral(": ") : QString())
                     + cells[i];
        // The empty entry becomes a blank line in the join, which keeps neighbouring blocks
        // separate paragraphs.
        out << block << QString();
    }
    return out.join(QLatin1Char('\n')).trimmed() + QLatin1Char('\n');
}

QStringList Texts()
{
    const QString art = QObject::tr(
        "**Schrift:** Inter (Rasmus Andersson), SIL Open Font License 1.1 (`data/fonts/LICENSE-Inter.txt`).\n\n"
        "**Bilder:** Buchumschläge, Kronen, Abzeichen, Herzen, das App-Symbol und der Vogel Tovik wurden für "
        "Genuvo gezeichnet; GPL-3.0-or-later.\n\n"
        "**Klänge:** für Genuvo erzeugt (`data/sounds/make_sounds.py`); GPL-3.0-or-later.\n\n"
        "**Bibliotheken:** Qt 6 (LGPL-3.0), SQLite (gemeinfrei), libqrencode für die QR-Codes der "
        "geteilten Lektionen (LGPL-2.1-or-later), eSpeak NG für die Aussprache (GPL-3.0-or-later).\n");
    const QString licence = QObject::tr(
        "Genuvo ist freie Software: Du kannst es unter den Bedingungen der GNU General Public License, "
        "Version 3 oder (nach deiner Wahl) jeder späteren Version, weitergeben und verändern "
        "(GPL-3.0-or-later, Datei `LICENSE`).\n\n"
        "Genuvo wird ohne jede Gewährleistung verbreitet. Das Wörterbuch steht unter den Lizenzen seiner "
        "Quellen (siehe „Quellen des Wörterbuchs“).\n");
    return {Readable(SourcesMarkdown()), art, licence};
}

} // namespace gv::InfoTexts
