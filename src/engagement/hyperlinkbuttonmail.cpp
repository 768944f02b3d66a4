/*
 * Turns the current error message into a mailto address and hands it to the system. SendEmail asks
 * MailUrl for the address, which MailAddress assembles after MyEscapeURL has encoded subject and
 * body.
 */
#include "engagement/hyperlinkbuttonmail.h"

#include "platform/log.h"
#include "platform/system.h"

#include <QUrl>

namespace gv {

HyperlinkButtonMail::HyperlinkButtonMail(QObject* parent)
    : GameObject(parent)
{
}

void HyperlinkButtonMail::SetErrorMessage(const QString& message)
{
    // Setting the same text again emits nothing, so bindings are not re-evaluated needlessly.
    if (errorMessage == message)
        return;
    errorMessage = message;
    emit errorMessageChanged();
}

QString HyperlinkButtonMail::MyEscapeURL(const QString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    // Worst case: each byte becomes three characters.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // char may be signed; without the cast, bytes above 0x7f could give negative table
        // indexes. For 0xc3 the high half is 12 and the low half 3, giving "%c3".
        const auto b = static_cast<unsigned char>(c);
        const bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                          b == '(' || b == ')' || b == '*' || b == '-' || b == '.' || b == '_' || b == '~';
        if (keep) {
            out += QLatin1Char(char(b));
        } else {
            // Everything else, the blank included, as "%" and two lower-case hex digits.
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0x0f]);
        }
    }
    return out;
}

// Only subject and body are escaped; the address has to be valid in a URL already.
QString HyperlinkButtonMail::MailAddress(const QString& address, const QString& subject, const QString& body)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + MyEscapeURL(subject) +
           QStringLiteral("&body=") + MyEscapeURL(body);
}

QString HyperlinkButtonMail::MailUrl() const
{
    return MailAddress(helpAddress, QStringLiteral("Fehler"), errorMessage);
}

void HyperlinkButtonMail::SendEmail()
{
    // Strict parsing: the escaped text holds nothing that a tolerant parse would rewrite.
    const QUrl url(MailUrl(), QUrl::StrictMode);
    // A failure is only logged, and the message stays set for another try.
    if (!UrlOpener::Get().Open(url))
        Log::Debug(QStringLiteral("Could not open the error mail to ") + helpAddress);
}

} // namespace gv
