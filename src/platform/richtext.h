#pragma once
// The app's label markup and its conversion to what a QML Text renders.
//
// Labels use four tags: "<b>" ... "</b>" for bold and "<color=#RRGGBBAA>" ... "</color>" for a
// colour with alpha (also accepted: "<color=#RRGGBB>"). Everything else is text: a '<' that does
// not start one of these tags shows as '<'.
//
//   Text { textFormat: Text.StyledText; text: gv.RichText.ToQml(raw) }   // usually via TextElement
//   gv::RichText::ToQml("Haus<color=#A15D5DFF>e</color>")
//       == "Haus<font color=\"#FFA15D5D\">e</font>"
//
// The result is for Text.StyledText: '&', '<', '>' and '"' of the text are escaped, line breaks
// become <br>, colours are written as #AARRGGBB (Qt's order). Tags that are closed in the wrong
// order are closed and reopened so the output nests properly; a closing tag without its opening
// tag is dropped; tags still open at the end are closed.
#include <QColor>
#include <QString>

namespace gv {

struct RichText {
    static QString ToQml(const QString& tagged);
    // The text without any of the tags (for lengths, searching, accessibility).
    static QString PlainText(const QString& tagged);
    // "#RRGGBBAA" or "#RRGGBB" (either case) to a colour; invalid colour otherwise.
    static QColor ParseColor(const QString& hash);
    // A colour as "#RRGGBBAA" (upper case), as the labels write it.
    static QString ColorTag(const QColor& color);
};

} // namespace gv
