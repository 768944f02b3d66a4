// Share codes: Base64 both ways, encoding and decoding of lessons (round trips), and links from
// outside: a table of hostile links and a seeded loop over random input that must never crash and
// never return a lesson that breaks the rules (at most 20 ids, all in range, a clean name).
#include "ownlessons/sharecode.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this overload through argument-dependent lookup, so it must stand in the global
// namespace beside QString, outside the unnamed one. With it a failed comparison prints readable
// UTF-8 text instead of a container of characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace gv;
using namespace gv::Utility;

namespace {

// Exclusive upper bound for word ids in these tests: 124999 is accepted, 125000 is out of range.
constexpr int32_t kWords = 125000;

// The exact code the encoder must give for the name "essen" with kEssenIds. It ends in two padding
// characters, which later cases cut off or percent-encode.
const char* kEssen = "ZXNzZW4sMTkwLDM0MzcsNTc1NCwxMTEyNSw2OTc3MCw0NzgwMSwxNDYzNCwxODA3MCwyNDY4Mw==";
const QList<int32_t> kEssenIds{190, 3437, 5754, 11125, 69770, 47801, 14634, 18070, 24683};

// Gives n distinct ids in steps of 37: 1000, 1037, 1074 and so on. Even the 25th is only 1888,
// well below kWords, so a round trip cannot fail on the range check.
QList<int32_t> Ids(int n)
{
    QList<int32_t> ids;
    for (int i = 0; i < n; ++i)
        ids << 1000 + i * 37;
    return ids;
}

// Every rule an imported lesson keeps.
void ExpectSound(const UserLesson& l, int32_t wordCount)
{
    // A decoded lesson has no place in the store yet, so it carries -1 rather than an id.
    EXPECT_EQ(l.id, -1);
    EXPECT_LE(l.lessonWords.size(), 20);
    for (int32_t id : l.lessonWords) {
        EXPECT_GE(id, 0);
        EXPECT_LT(id, wordCount);
    }
    EXPECT_FALSE(l.name.isEmpty());
    // Counts code points, not UTF-16 units, so a character outside the basic plane counts once.
    EXPECT_LE(l.name.toUcs4().size(), 31); // 30 and the "a" of a digits-only name
    // Static because the random loop calls this function for each accepted input and the pattern
    // should be compiled once. The $ would also match before a final newline; the comparison with
    // trimmed() below catches that case.
    static const QRegularExpression clean(QStringLiteral("^") + kNameCharacterClass + QStringLiteral("+$"));
    EXPECT_TRUE(clean.match(l.name).hasMatch()) << l.name.toStdString();
    EXPECT_EQ(l.name, l.name.trimmed());
}

TEST(ShareCode, EssenGivesTheKnownCodeAndBack)
{
    EXPECT_EQ(EncodeUserLessonToBase64(QStringLiteral("essen"), kEssenIds), QLatin1String(kEssen));
    // The overload for LessonWords must give the same code as the one for plain ids.
    QList<LessonWords> words;
    for (int32_t id : kEssenIds)
        words << LessonWords(id);
    EXPECT_EQ(EncodeUserLessonToBase64(QStringLiteral("essen"), words), QLatin1String(kEssen));
    // One code has to decode from the app link and from the web link alike, so the decoder must
    // find it behind either prefix.
    for (const QString& link : {AppLink(QLatin1String(kEssen)), WebLink(ShareSettings{}.sharePageAddress, QLatin1String(kEssen))}) {
        const DecodeResult r = DecodeUserLessonFromBase64(link, kWords);
        // A fatal assertion, because the next lines dereference the lesson.
        ASSERT_TRUE(r.lesson) << r.failure.toStdString();
        EXPECT_EQ(r.lesson->name, QStringLiteral("essen"));
        EXPECT_EQ(r.lesson->lessonWords, kEssenIds);
        EXPECT_EQ(r.lesson->id, -1);
    }
}

TEST(ShareCode, RoundTrips)
{
    struct Case {
        const char* name;   // as stored
        int words;
        const char* arrives; // name after the trip
        // How many ids come back, counted from the front of the list that was sent.
        int arrivingWords;
    };
    // The comma separates the fields of a code, so a comma in a name travels as a dot. A name of
    // digits only gains an "a", while "12a" stays as it is. For "Küche" with the emoji, the space
    // left at the end goes too.
    const Case cases[] = {
        {"Obst, Gemüse", 6, "Obst. Gemüse", 6},
        {"123456", 9, "123456a", 9},
        {"12a", 6, "12a", 6},
        {"Tiere & Pflanzen", 0, "Tiere & Pflanzen", 0},
        {"Übungen für Öl", 20, "Übungen für Öl", 20},
        {"Küche 🍳", 6, "Küche", 6},           // an emoji cannot be typed; it is dropped on arrival
        {"x", 25, "x", 20},                     // the first 20 of 25
        {"O'Brien’s", 1, "O'Brien’s", 1},
        {"Straße", 20, "Straße", 20},
    };
    for (const Case& c : cases) {
        const QList<int32_t> ids = Ids(c.words);
        const QString code = EncodeUserLessonToBase64(QString::fromUtf8(c.name), ids);
        const DecodeResult r = DecodeUserLessonFromBase64(AppLink(code), kWords);
        ASSERT_TRUE(r.lesson) << c.name << ": " << r.failure.toStdString();
        EXPECT_EQ(r.lesson->name, QString::fromUtf8(c.arrives)) << c.name;
        // Comparing with the front part of ids checks order as well as number: of 25 ids sent, ids
        // 0 to 19 of the list must arrive in sequence.
        EXPECT_EQ(r.lesson->lessonWords, ids.mid(0, c.arrivingWords)) << c.name;
        ExpectSound(*r.lesson, kWords);
    }
}

TEST(ShareCode, KnownTwentyWordCode)
{
    // The two literals join into one link. A lesson of exactly 20 words is the largest that
    // arrives without loss.
    const DecodeResult r = DecodeUserLessonFromBase64(QStringLiteral(
        "genuvo://ubung?dGllcmUwMSwyNzc3NCwzMDc5OCwzMTQxNyw1MzY3OSw0NTM0OSwxNDY4MCwxNDczLDM0NzQ5LDcwMzcyLDY2NDAy"
        "LDE4OTk0LDE5MTY0LDQ2NTczLDM4MTAxLDQ1NDEyLDE1NDQ2LDQyNjIxLDYyNTQ0LDE2Nzk3LDIzMjk0"), kWords);
    ASSERT_TRUE(r.lesson);
    EXPECT_EQ(r.lesson->name, QStringLiteral("tiere01"));
    EXPECT_EQ(r.lesson->lessonWords.size(), 20);
    EXPECT_EQ(r.lesson->lessonWords.first(), 27774);
}

TEST(ShareCode, NamesFromLinksAreMadeSafe)
{
    struct Case {
        QString raw;
        QString expected;
    };
    // Characters that are not admitted are removed, not escaped, so the letters of a tag stay
    // behind. Control characters vanish without leaving a space, while runs of spaces shrink to
    // one. The cut to 30 comes before the "a" for digits, hence 31 characters in the digits case.
    // It also explains the single hyphen in the SQL case: "Robert' DROP TABLE userlesson-" is
    // exactly 30 long.
    const Case cases[] = {
        {QStringLiteral("   essen  "), QStringLiteral("essen")},
        {QStringLiteral("<b>fett</b>"), QStringLiteral("bfettb")},
        {QStringLiteral("<color=#FF0000FF>rot</color>"), QStringLiteral("colorFF0000FFrotcolor")},
        {QStringLiteral("a\nb\tc\x01"), QStringLiteral("abc")},
        {QStringLiteral("   "), kDefaultImportedLessonName},
        {QStringLiteral("!!!"), kDefaultImportedLessonName},
        {QStringLiteral(""), kDefaultImportedLessonName},
        {QStringLiteral("0123456789012345678901234567890123456789"), QStringLiteral("012345678901234567890123456789a")},
        {QString(40, QLatin1Char('x')), QString(30, QLatin1Char('x'))},
        {QStringLiteral("Robert'); DROP TABLE user_lesson;--"), QStringLiteral("Robert' DROP TABLE userlesson-")},
        {QStringLiteral("a     b"), QStringLiteral("a b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanImportedName(c.raw), c.expected) << c.raw.toStdString();
}

TEST(ShareCode, CreationFilterKeepsTheFirstRunOfAdmittedCharacters)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Unlike the cleaning of imported names, which joins what is left, this filter stops at the
    // first character that is not admitted after the run began: "Tiere!neu" gives "Tiere". Leading
    // ones are skipped, and a comma is still allowed here.
    const Case cases[] = {
        {"Tiere & Pflanzen", "Tiere & Pflanzen"}, {"Tiere!neu", "Tiere"}, {"!Tiere", "Tiere"},
        {"Obst, Gemüse", "Obst, Gemüse"},         {"a\"b", "a"},          {"\"", ""},
        {"123", "123"},                           {"Café-Ölé.", "Café-Ölé."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterLessonName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
    EXPECT_TRUE(IsDigitsOnly(QStringLiteral("123")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("12a")));
    // An empty name does not count as digits only, though a plain loop over its characters would
    // find nothing against it.
    EXPECT_FALSE(IsDigitsOnly(QString()));
}

TEST(ShareCode, Base64IsStrict)
{
    // "Ä" is two bytes in UTF-8; 16 bits fill three Base64 characters and leave one place for
    // padding.
    EXPECT_EQ(Base64Encode(QStringLiteral("Ä")), QStringLiteral("w4Q="));
    EXPECT_EQ(Base64Decode(QStringLiteral("w4Q=")).value_or(QString()), QStringLiteral("Ä"));
    // Missing, surplus and misplaced padding, a foreign character, padding alone and text after
    // padding. The last two are well-formed Base64 whose bytes are not UTF-8, so they fail in the
    // second step.
    for (const char* bad : {"w4Q", "w4Q==", "w4=Q", "w4Q!", "====", "w4Q=w4Q=", "/w==", "gA=="}) {
        QString why;
        EXPECT_FALSE(Base64Decode(QString::fromLatin1(bad), &why)) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
    // Empty input is a success with an empty result; the fallback "x" would show up if it were a
    // failure. Only the link decoder refuses an empty code.
    EXPECT_EQ(Base64Decode(QString()).value_or(QStringLiteral("x")), QString());
}

// Wraps raw bytes in correct Base64 and the app prefix, so that a refusal is due to the content
// and not to the encoding.
QString Link(const QByteArray& text) { return AppLink(QString::fromLatin1(text.toBase64())); }

TEST(ShareCode, HostileLinksFail)
{
    struct Case {
        const char* what;
        QString link;
        // Set only for a number that fits 32 bits but lies outside 0 to wordCount - 1. Text that
        // is no number, or is too large for 32 bits, fails without it.
        bool outOfRange = false;
    };
    const QString essen = QLatin1String(kEssen);
    // Each of these ids is in range and a few surplus fields are tolerated elsewhere, so it is the
    // sheer amount that gets refused.
    QByteArray manyIds = "viele";
    for (int i = 0; i < 10000; ++i)
        manyIds += ",1";
    // 4294967486 is 2^32 + 190: a parser that wrapped around would read it as the valid id 190. A
    // blank field fails although blanks around a number are accepted.
    const Case cases[] = {
        {"no question mark", QStringLiteral("genuvo://ubung") + essen},
        {"empty code", QStringLiteral("genuvo://ubung?")},
        {"missing padding", AppLink(essen.chopped(2))},
        {"bad characters", AppLink(QStringLiteral("ZXNz*W4s"))},
        {"two question marks", AppLink(essen) + QStringLiteral("?x")},
        {"question mark inside", QStringLiteral("genuvo://ubung?ZXNz?ZW4s")},
        {"not UTF-8", Link(QByteArray("\xff\xfe,1,2"))},
        {"word not a number", Link("essen,190f")},
        {"empty word field", Link("essen,190,,3437")},
        {"trailing empty field", Link("essen,190,")},
        {"blank word field", Link("essen, ")},
        {"beyond 32 bits", Link("essen,4294967486")},
        {"far beyond 32 bits", Link("essen,99999999999999999999999999")},
        {"negative", Link("essen,-14634"), true},
        {"equal to the count", Link("essen,125000"), true},
        {"INT32_MIN", Link("essen,-2147483648"), true},
        {"hex", Link("essen,0x10")},
        {"float", Link("essen,1.5")},
        {"name of 10000 characters", Link(QByteArray(10000, 'a') + ",1")},
        {"10000 ids", Link(manyIds)},
        {"huge link", AppLink(QString(5'000'000, QLatin1Char('A')))},
        {"SQL in a word field", Link("essen,1); DROP TABLE user_lesson;--")},
    };
    for (const Case& c : cases) {
        const DecodeResult r = DecodeUserLessonFromBase64(c.link, kWords);
        EXPECT_FALSE(r.lesson) << c.what;
        EXPECT_FALSE(r.failure.isEmpty()) << c.what;
        EXPECT_EQ(r.outOfRange, c.outOfRange) << c.what;
    }
}

TEST(ShareCode, TolerantReadingsOfARealCode)
{
    const QString essen = QLatin1String(kEssen);
    QString percent = essen;
    percent.replace(QStringLiteral("="), QStringLiteral("%3D"));
    // What follows "&" or "#" is cut off, whereas a second "?" makes a link fail. The host is not
    // checked, and a number may have blanks around it or a plus sign.
    const QString links[] = {
        AppLink(essen) + QStringLiteral("&utm_source=mail"),
        AppLink(essen) + QStringLiteral("#top"),
        AppLink(percent),
        QStringLiteral("https://example.org/ubung?") + essen,
        Link("essen,  190 ,+3437,5754,11125,69770,47801,14634,18070,24683"),
    };
    for (const QString& link : links) {
        const DecodeResult r = DecodeUserLessonFromBase64(link, kWords);
        ASSERT_TRUE(r.lesson) << link.toStdString() << ": " << r.failure.toStdString();
        EXPECT_EQ(r.lesson->lessonWords, kEssenIds);
    }
    // The last id of the dictionary is accepted, the count is not; fields after the 21st are ignored.
    EXPECT_TRUE(DecodeUserLessonFromBase64(Link("x,124999"), kWords).lesson);
    QByteArray twentyFive = "x";
    for (int i = 0; i < 20; ++i)
        twentyFive += ",5";
    // Within the first 21 fields each of these five would make the link fail. After the name and
    // 20 ids they are not read. The twenty equal ids also show that repeats are kept.
    twentyFive += ",y,z,,-1,99999999999";
    const DecodeResult r = DecodeUserLessonFromBase64(Link(twentyFive), kWords);
    ASSERT_TRUE(r.lesson);
    EXPECT_EQ(r.lesson->lessonWords.size(), 20);
}

// Seeded random input, of three kinds: raw random text, valid Base64 of random bytes, and real codes
// with random edits. Nothing crashes; whatever comes back keeps every rule.
TEST(ShareCode, RandomInputNeverBreaksTheRules)
{
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator rng(20261224);
    const QString essen = QLatin1String(kEssen);
    // Mostly characters of real lessons, so that some texts are accepted, plus stray bytes that
    // break UTF-8.
    const QByteArray alphabet = "essen,0123456789 -+Ää\xc3\xff<>\"'\n";
    int accepted = 0;
    // A longer run: GENUVO_FUZZ_ITERATIONS=1000000 bin/test_sharecode --gtest_filter='*RandomInput*'
    const int iterations = qEnvironmentVariableIsSet("GENUVO_FUZZ_ITERATIONS")
        ? qEnvironmentVariableIntValue("GENUVO_FUZZ_ITERATIONS") : 30000;
    for (int round = 0; round < iterations; ++round) {
        QString link;
        switch (round % 3) {
        case 0: {
            QByteArray bytes(int(rng.bounded(200)), '\0');
            for (char& b : bytes)
                b = char(rng.bounded(256));
            // Invalid sequences become replacement characters here, so the decoder gets odd text
            // but a valid QString.
            link = QString::fromUtf8(bytes);
            if (rng.bounded(2))
                link.prepend(kAppLinkPrefix);
            break;
        }
        case 1: {
            QByteArray text(int(rng.bounded(120)), '\0');
            for (char& b : text)
                b = alphabet[int(rng.bounded(alphabet.size()))];
            link = Link(text);
            break;
        }
        default: {
            QString code = essen;
            const int edits = 1 + int(rng.bounded(4));
            for (int e = 0; e < edits; ++e) {
                // The position may equal the length, which means appending; the check below keeps
                // such a position from being overwritten.
                const qsizetype at = rng.bounded(int(code.size()) + 1);
                const char c = "ABZaz09+/=?&#%"[rng.bounded(14)];
                if (rng.bounded(2) && at < code.size())
                    code[at] = QLatin1Char(c);
                else
                    code.insert(at, QLatin1Char(c));
            }
            link = AppLink(code);
        }
        }
        // The count varies too: at 69770 or less even the unedited code holds an id that is out of
        // range.
        const int32_t wordCount = 1 + int32_t(rng.bounded(200000));
        const DecodeResult r = DecodeUserLessonFromBase64(link, wordCount);
        if (r.lesson) {
            ++accepted;
            ExpectSound(*r.lesson, wordCount);
            EXPECT_TRUE(r.failure.isEmpty());
        } else {
            EXPECT_FALSE(r.failure.isEmpty());
        }
        // Stops at the first bad input and prints it; the expectations alone would let the loop
        // run on without naming it.
        if (HasFailure())
            FAIL() << "input: " << link.toStdString();
    }
    EXPECT_GT(accepted, 100); // the loop also reaches the accepting paths
}

} // namespace
