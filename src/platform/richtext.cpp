/*
 * Converts label markup to the styled text a QML Text renders, or strips it to plain text. Both
 * conversions walk the string once and ask matchTag at each '<', so they agree on what counts as a
 * tag; a '<' that fails the match is kept as text. ToQml also keeps a stack of open tags to make
 * the output nest properly. Colours pass through ParseColor with alpha last and leave through
 * openTag with alpha first.
 */
#include "richtext.h"

#include <QList>

#include <cctype>

namespace gv {
namespace {

// The colour matters for an opening colour tag; bold tags and closing tags carry an invalid one.
struct Tag {
    enum Kind { Bold, Color } kind;
    QColor color;
};

// Recognises one of the tags at position i. On success sets *length and the tag; *closing tells
// whether it is a closing tag.
bool matchTag(const QString& s, qsizetype i, qsizetype* length, Tag* tag, bool* closing)
{
    // Matches without regard to case. The length check comes first, so a literal longer than the
    // rest of the string cannot match.
    auto at = [&](QLatin1String lit) {
        return s.size() - i >= lit.size()
            && QStringView(s).mid(i, lit.size()).compare(lit, Qt::CaseInsensitive) == 0;
    };
    if (at(QLatin1String("<b>"))) {
        *length = 3;
        *tag = {Tag::Bold, {}};
        *closing = false;
        return true;
    }
    if (at(QLatin1String("</b>"))) {
        *length = 4;
        *tag = {Tag::Bold, {}};
        *closing = true;
        return true;
    }
    if (at(QLatin1String("</color>"))) {
        *length = 8;
        *tag = {Tag::Color, {}};
        *closing = true;
        return true;
    }
    if (at(QLatin1String("<color=#"))) {
        const qsizetype start = i + 7; // at '#'
        const qsizetype close = s.indexOf(QLatin1Char('>'), start);
        // The longest colour is '#' plus eight digits, 9 characters. The limit rejects a '>' found
        // far along in unrelated text; ParseColor then settles the exact length.
        if (close < 0 || close - start > 9)
            return false;
        const QColor c = RichText::ParseColor(s.mid(start, close - start));
        if (!c.isValid())
            return false;
        *length = close + 1 - i;
        *tag = {Tag::Color, c};
        *closing = false;
        return true;
    }
    return false;
}

QString openTag(const Tag& t)
{
    if (t.kind == Tag::Bold)
        return QStringLiteral("<b>");
    // HexArgb puts alpha first, so A15D5DFF in a label comes out as FFA15D5D.
    return QStringLiteral("<font color=\"") + t.color.name(QColor::HexArgb).toUpper()
        + QStringLiteral("\">");
}

QString closeTag(const Tag& t)
{
    return t.kind == Tag::Bold ? QStringLiteral("</b>") : QStringLiteral("</font>");
}

void appendEscaped(QString& out, QChar c)
{
    switch (c.unicode()) {
    case '&': out += QLatin1String("&amp;"); break;
    case '<': out += QLatin1String("&lt;"); break;
    case '>': out += QLatin1String("&gt;"); break;
    case '"': out += QLatin1String("&quot;"); break;
    case '\n': out += QLatin1String("<br>"); break;
    // Dropped so that a Windows line ending gives one break, from its '\n'.
    case '\r': break;
    default: out += c; break;
    }
}

} // namespace

QColor RichText::ParseColor(const QString& hash)
{
    if (!hash.startsWith(QLatin1Char('#')) || (hash.size() != 7 && hash.size() != 9))
        return {};
    bool ok = false;
    const uint v = hash.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    // toUInt is too lenient alone: with base 16 it accepts a "0x" prefix, so "#0x1234" would pass
    // as a colour. Each character must be a hex digit.
    for (qsizetype k = 1; k < hash.size(); ++k)
        if (!isxdigit(hash.at(k).toLatin1()))
            return {};
    if (hash.size() == 7)
        return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff, 255);
    // Alpha is the lowest byte: #A15D5DFF gives red 161, green 93, blue 93 and alpha 255.
    return QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

QString RichText::ColorTag(const QColor& color)
{
    // Each channel is padded to two digits, so 10 becomes 0A and the result has nine characters,
    // which ParseColor accepts.
    return QStringLiteral("#%1%2%3%4")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .arg(color.alpha(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString RichText::ToQml(const QString& tagged)
{
    QString out;
    out.reserve(tagged.size() + 16);
    QList<Tag> open;
    for (qsizetype i = 0; i < tagged.size();) {
        const QChar c = tagged.at(i);
        qsizetype length = 0;
        Tag tag{};
        bool closing = false;
        if (c == QLatin1Char('<') && matchTag(tagged, i, &length, &tag, &closing)) {
            i += length;
            if (!closing) {
                out += openTag(tag);
                open.append(tag);
                continue;
            }
            // Find the innermost open tag of this kind.
            qsizetype k = open.size() - 1;
            // Searches by kind alone, so a closing colour tag ends the most recently opened colour
            // even when bold was opened after it.
            while (k >= 0 && open.at(k).kind != tag.kind)
                --k;
            if (k < 0)
                continue; // nothing to close: dropped
            // Say bold is opened, then a colour, then bold is closed. k is 0, so the colour and
            // bold are closed from the inside out, bold leaves the stack, and the colour is
            // reopened with its own value for the text that follows. When the tag closed is the
            // innermost one, nothing is reopened.
            for (qsizetype j = open.size() - 1; j >= k; --j)
                out += closeTag(open.at(j));
            open.removeAt(k);
            for (qsizetype j = k; j < open.size(); ++j)
                out += openTag(open.at(j));
            continue;
        }
        appendEscaped(out, c);
        ++i;
    }
    for (qsizetype j = open.size() - 1; j >= 0; --j)
        out += closeTag(open.at(j));
    return out;
}

// Text is copied unescaped, line breaks included, so the result is not meant for a styled Text.
QString RichText::PlainText(const QString& tagged)
{
    QString out;
    out.reserve(tagged.size());
    for (qsizetype i = 0; i < tagged.size();) {
        qsizetype length = 0;
        Tag tag{};
        bool closing = false;
        if (tagged.at(i) == QLatin1Char('<') && matchTag(tagged, i, &length, &tag, &closing)) {
            i += length;
            continue;
        }
        out += tagged.at(i);
        ++i;
    }
    return out;
}

} // namespace gv
