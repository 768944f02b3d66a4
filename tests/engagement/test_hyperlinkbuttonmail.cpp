// The mail button and the escaping of mail subjects and bodies.
#include "engagement/hyperlinkbuttonmail.h"
#include "platform/system.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using gv::HyperlinkButtonMail;

// The name becomes part of the test's name through the generator at the end of the list, so it may
// hold only letters, digits and underscores and must be unique.
struct EscapeCase {
    const char* name;
    QString text;
    QString escaped;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of EscapeCase.
// Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class MailEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(MailEscape, EscapesByteWise)
{
    EXPECT_EQ(HyperlinkButtonMail::MyEscapeURL(GetParam().text), GetParam().escaped);
}

// The expected text follows the UTF-8 bytes, not the characters: "ä" is the two bytes c3 a4 and
// gives %c3%a4, an emoji gives four groups. An existing escape gets no special treatment, so "%20"
// becomes "%2520" and decodes back to what was typed.
INSTANTIATE_TEST_SUITE_P(
    Texts, MailEscape,
    ::testing::Values(
        EscapeCase{"ArticleSubject", "Wortfeedback: Artikel", "Wortfeedback%3a%20Artikel"},
        EscapeCase{"TranslationSubject", QString::fromUtf8("Wortfeedback: Übersetzung"),
                   "Wortfeedback%3a%20%c3%9cbersetzung"},
        EscapeCase{"WordBody", "Wort: [ 190 ] das Essen\n\nBuch: A1",
                   "Wort%3a%20%5b%20190%20%5d%20das%20Essen%0a%0aBuch%3a%20A1"},
        EscapeCase{"Plus", "a+b", "a%2bb"},
        EscapeCase{"BlankIsNeverPlus", "a b", "a%20b"},
        EscapeCase{"Umlauts", QString::fromUtf8("äöüÄÖÜß"), "%c3%a4%c3%b6%c3%bc%c3%84%c3%96%c3%9c%c3%9f"},
        EscapeCase{"FourByteCharacter", QString::fromUtf8("\xF0\x9F\x98\x80"), "%f0%9f%98%80"},
        EscapeCase{"LineBreaksAndTab", "\r\n\t", "%0d%0a%09"},
        EscapeCase{"Nul", QString(QChar(0)), "%00"},
        EscapeCase{"Delete", QString(QChar(127)), "%7f"},
        EscapeCase{"Reserved", "@&;:<>=?/\\!#%+$,{}|^[]\"'`",
                   "%40%26%3b%3a%3c%3e%3d%3f%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%22%27%60"},
        EscapeCase{"KeptAsTheyAre", "AZaz09()*-._~", "AZaz09()*-._~"},
        EscapeCase{"AlreadyEscapedIsEscapedAgain", "%20", "%2520"},
        EscapeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Percent-decoding of one query value, as a mail app does it.
QString decodeValue(const QString& value) { return QString::fromUtf8(QByteArray::fromPercentEncoding(value.toLatin1())); }

TEST(MailAddress, AnyTextSurvivesTheTripThroughTheMailAddress)
{
    QString everyAscii;
    // Covers 1 to 127, control characters included. Zero is left to the "Nul" case above.
    for (int c = 1; c < 128; ++c)
        everyAscii += QChar(c);
    const QString texts[] = {
        everyAscii,
        QString::fromUtf8("Fehler: \"Datenbank\" & Co.?\nZeile 2 #3 50% ü+ö=ä\r\n"),
        "&body=overwritten&subject=x",
        "?subject=Injected",
        "#fragment",
        "%41%zz%",
        QString::fromUtf8("Tovik 🐻 sagt: Hallo! 𝄞"),
        "   ",
    };
    // Each text is used as subject with each text as body, 64 pairs, so a subject that spills into
    // the body field is caught as well as the reverse.
    for (const QString& subject : texts) {
        for (const QString& body : texts) {
            const QString url = HyperlinkButtonMail::MailAddress("hilfe@genuvo.org", subject, body);

            // Only characters that need no further quoting in a URL, and exactly one ? and one &.
            for (const QChar c : url)
                ASSERT_TRUE(c.isLetterOrNumber() || QStringLiteral("()*-._~%:@?=&").contains(c)) << url.toStdString();
            // The one "?" and the one "&" are the separators of the address itself. Those inside
            // the texts, as in "&body=overwritten&subject=x", have to appear as %3f and %26.
            ASSERT_EQ(url.count('?'), 1);
            ASSERT_EQ(url.count('&'), 1);
            ASSERT_FALSE(url.contains('#'));

            const QUrl parsed(url, QUrl::StrictMode);
            ASSERT_TRUE(parsed.isValid()) << url.toStdString();
            EXPECT_EQ(parsed.scheme(), "mailto");
            EXPECT_EQ(parsed.path(), "hilfe@genuvo.org");
            // Split before decoding, since the decoded texts may contain "&" themselves.
            const QStringList fields = parsed.query(QUrl::FullyEncoded).split('&');
            ASSERT_EQ(fields.size(), 2);
            ASSERT_TRUE(fields[0].startsWith("subject="));
            ASSERT_TRUE(fields[1].startsWith("body="));
            // Skips the 8 characters of "subject=". The 5 skipped for the body are "body=".
            EXPECT_EQ(decodeValue(fields[0].mid(8)), subject);
            EXPECT_EQ(decodeValue(fields[1].mid(5)), body);
            // What reaches the system's opener keeps every escape.
            EXPECT_EQ(parsed.toString(QUrl::FullyEncoded).toLower(), url.toLower());
        }
    }
}

TEST(MailButton, BuildsTheErrorMailToTheHelpAddress)
{
    HyperlinkButtonMail button;
    button.SetErrorMessage(QString::fromUtf8("Fehler: disk I/O error\nDatei: /home/ö/my_stats.sqlite"));
    // The slashes in "I/O" and in the path become %2f, and "ö" becomes its two bytes c3 b6. The
    // subject stays "Fehler" whatever the message says.
    EXPECT_EQ(button.MailUrl(),
              "mailto:hilfe@genuvo.org?subject=Fehler&body="
              "Fehler%3a%20disk%20I%2fO%20error%0aDatei%3a%20%2fhome%2f%c3%b6%2fmy_stats.sqlite");

    gv::RecordingUrlOpener urls;
    gv::ScopedUrlOpener use(&urls);
    button.SendEmail();
    ASSERT_EQ(urls.Opened().size(), 1);
    // Both sides are lowered because the digits of an escape mean the same in either case (%2F and
    // %2f), and only a lost or changed escape should fail.
    EXPECT_EQ(urls.Opened()[0].toString(QUrl::FullyEncoded).toLower(), button.MailUrl().toLower())
        << "the opener gets the address with every escape intact";

    button.helpAddress = "support@example.org";
    button.SetErrorMessage("");
    // An empty message keeps the "body=" field with nothing after it.
    EXPECT_EQ(button.MailUrl(), "mailto:support@example.org?subject=Fehler&body=");
}

} // namespace
