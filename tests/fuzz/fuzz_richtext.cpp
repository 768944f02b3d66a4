// The label markup converter: any text converts to StyledText that uses only <b>, <font
// color="#AARRGGBB">, <br> and the escapes, with properly nested tags; the plain text has no
// markup left.
#include "fuzz.h"

#include "platform/richtext.h"

#include <QStringList>

#include <cstring>

namespace {

// Scans the StyledText by hand (a regular expression cannot take lone surrogates): tags are only
// <b>, </b>, <font color="#AARRGGBB">, </font> and <br>, properly nested; text holds no '<', '>'
// or '"', and every '&' starts one of the four escapes.
bool WellFormed(const QString& qml)
{
    QStringList open;
    for (qsizetype i = 0; i < qml.size();) {
        const QChar c = qml.at(i);
        if (c == QLatin1Char('>') || c == QLatin1Char('"'))
            return false;
        if (c == QLatin1Char('&')) {
            bool known = false;
            for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;"}) {
                if (QStringView(qml).mid(i).startsWith(QLatin1String(e))) {
                    i += qsizetype(std::strlen(e));
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
            continue;
        }
        if (c != QLatin1Char('<')) {
            ++i;
            continue;
        }
        const qsizetype end = qml.indexOf(QLatin1Char('>'), i);
        if (end < 0)
            return false;
        const QString t = qml.mid(i, end - i + 1);
        i = end + 1;
        if (t == QLatin1String("<br>"))
            continue;
        if (t == QLatin1String("<b>")) {
            open.append(QStringLiteral("b"));
            continue;
        }
        if (t.startsWith(QLatin1String("<font color=\"#")) && t.size() == 24 && t.endsWith(QLatin1String("\">"))) {
            for (qsizetype k = 14; k < 22; ++k)
                if (!QStringLiteral("0123456789ABCDEF").contains(t.at(k)))
                    return false;
            open.append(QStringLiteral("font"));
            continue;
        }
        if (open.isEmpty() || t != QStringLiteral("</") + open.takeLast() + QLatin1Char('>'))
            return false;
    }
    return open.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gv;
    const QString text = size > 0 && data[0] == 0xff ? fuzz::Utf16(data + 1, size - 1) : fuzz::Text(data, size);
    FUZZ_CHECK(WellFormed(RichText::ToQml(text)));

    const QString plain = RichText::PlainText(text);
    FUZZ_CHECK(plain.size() <= text.size());
    // The plain text of tagged text shows no tag of its own, unless removing tags joined one.
    FUZZ_CHECK(RichText::PlainText(plain) == plain || plain.contains(QLatin1Char('<')));
    return 0;
}
