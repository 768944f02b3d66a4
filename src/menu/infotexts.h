#pragma once
// The texts of the info popup's sub-panels, as Markdown for the view (Text.MarkdownText):
//   0 "Quellen des Wörterbuchs": data/content/QUELLEN.md (packed into the module; the German form
//     of data/content/SOURCES.md, source for source), its table
//     turned into one readable block per source (name, what is taken, licence, address), so it
//     reads on a narrow window too;
//   1 "Schrift, Bilder, Klänge und Bibliotheken": the app's art and the libraries with licences;
//   2 "Lizenz": the app's licence.
//
//   InfoTexts::Titles()[0];            // "Quellen des Wörterbuchs"
//   InfoTexts::Readable(markdown);     // a Markdown table becomes blocks, other lines stay
#include <QString>
#include <QStringList>

namespace gv::InfoTexts {

QStringList Titles();
QStringList Texts();
// The German sources file from the module (empty when it is missing).
QString SourcesMarkdown();
QString Readable(const QString& markdown);

} // namespace gv::InfoTexts
