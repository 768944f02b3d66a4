// The escaping of mail subjects and bodies: the result is plain ASCII of kept characters and
// %xx escapes only, percent-decodes to the UTF-8 of the text, and the whole mail address parses
// strictly.
#include "fuzz.h"

#include "engagement/hyperlinkbuttonmail.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gv;
    const QString text = size > 0 && data[0] == 0xff ? fuzz::Utf16(data + 1, size - 1) : fuzz::Text(data, size);
    const QString escaped = HyperlinkButtonMail::MyEscapeURL(text);
    FUZZ_CHECK(fuzz::IsAscii(escaped));
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = char(escaped[i].unicode());
        if (c == '%') {
            FUZZ_CHECK(i + 2 < escaped.size());
            const QString hex = escaped.mid(i + 1, 2);
            FUZZ_CHECK(hex == hex.toLower());
            bool ok = false;
            hex.toInt(&ok, 16);
            FUZZ_CHECK(ok);
            i += 2;
        } else {
            FUZZ_CHECK(QStringLiteral("()*-._~").contains(QLatin1Char(c)) || (c >= 'a' && c <= 'z')
                       || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        }
    }
    FUZZ_CHECK(QByteArray::fromPercentEncoding(escaped.toLatin1()) == text.toUtf8());

    const QString address = HyperlinkButtonMail::MailAddress(QStringLiteral("hilfe@genuvo.org"), text, text);
    const QUrl url(address, QUrl::StrictMode);
    FUZZ_CHECK(url.isValid());
    FUZZ_CHECK(url.scheme() == QLatin1String("mailto"));
    return 0;
}
