/*
 * Packs a lesson into a Base64 share code and unpacks a link back into a lesson. Encoding joins
 * the adjusted name and the ids with commas and passes the text to Base64Encode. Decoding runs the
 * other way: it cuts the code out of the link, decodes it, splits it at the commas, then sends the
 * first piece through CleanImportedName and the others through ParseId. The first failing step
 * ends the decoding, and a lesson is handed out only after the last one.
 */
#include "sharecode.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace gv::Utility {
namespace {

const QRegularExpression& NameRun()
{
    // Compiled once, on the first call. The group takes the longest run of admitted characters,
    // which FilterLessonName reads as capture 1.
    static const QRegularExpression re(QStringLiteral("(") + kNameCharacterClass + QStringLiteral("+)"));
    return re;
}

const QRegularExpression& NameChar()
{
    static const QRegularExpression re(kNameCharacterClass);
    return re;
}

// "=" is left out on purpose: Base64Decode counts the padding at the end itself, so a "=" further
// forward is an error.
bool IsBase64Char(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/';
}

// A decimal 32-bit integer with blanks around it and an optional sign; nullopt otherwise.
std::optional<int64_t> ParseId(const QString& piece)
{
    const QString t = piece.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    // 64 bits, and a stop as soon as the value passes 2147483648, so the multiplication by ten
    // cannot overflow however many digits follow.
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        // One more than INT32_MAX is let through because the sign is applied later: "-2147483648"
        // is valid, while "2147483648" fails at the final range check.
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return value;
}

// Cut to at most n code points (never inside a surrogate pair).
QString CutCodePoints(const QString& s, int n)
{
    qsizetype i = 0;
    // A surrogate pair moves i by two but counts once; a lone surrogate counts as one. A letter,
    // an emoji and a letter cut to 2 give i = 3.
    for (int count = 0; i < s.size() && count < n; ++count)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(i);
}

} // namespace

QString Base64Encode(const QString& input) { return QString::fromLatin1(input.toUtf8().toBase64()); }

std::optional<QString> Base64Decode(const QString& encodedText, QString* failure)
{
    auto fail = [failure](const char* why) -> std::optional<QString> {
        if (failure)
            *failure = QString::fromLatin1(why);
        return std::nullopt;
    };
    const qsizetype n = encodedText.size();
    if (n % 4 != 0)
        return fail("Base64 length is not a multiple of 4 (missing padding?)");
    qsizetype padding = 0;
    // At most two "=" count as padding: "QQ==" leaves "QQ" to check, while the second character of
    // "Q===" is refused below.
    while (padding < 2 && padding < n && encodedText[n - 1 - padding] == QLatin1Char('='))
        ++padding;
    // Must run before toLatin1(), which would replace characters outside Latin-1 instead of
    // reporting them.
    for (qsizetype i = 0; i < n - padding; ++i) {
        if (!IsBase64Char(encodedText[i]))
            return fail("invalid Base64 character");
    }
    const auto decoded = QByteArray::fromBase64Encoding(encodedText.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail("invalid Base64");
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a remainder
    // kept for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion takes place in this assignment, so hasError() means something only after it.
    QString text = utf8.decode(*decoded);
    if (utf8.hasError())
        return fail("decoded bytes are not UTF-8");
    return text;
}

// False for an empty text, since at least one digit is needed.
bool IsDigitsOnly(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch();
}

// Stops at the first character that is not admitted: "ab<cd" gives "ab", whereas CleanImportedName
// drops the character and gives "abcd".
QString FilterLessonName(const QString& text)
{
    const QRegularExpressionMatch m = NameRun().match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Words after the twentieth are left out. The ids are written unchecked, so callers must not pass
// -1 for an empty slot: the decoder refuses negative ids.
QString EncodeUserLessonToBase64(const QString& name, const QList<int32_t>& wordsToEncode)
{
    const qsizetype n = std::min<qsizetype>(wordsToEncode.size(), kMaxUserLessonWords);
    QString shownName = name;
    // A comma in the name would end the name field early, and the decoder would read the rest as
    // an id.
    shownName.replace(QLatin1Char(','), QLatin1Char('.'));
    if (IsDigitsOnly(shownName))
        shownName += QLatin1Char('a');
    QStringList ids;
    for (qsizetype i = 0; i < n; ++i)
        ids << QString::number(wordsToEncode[i]);
    // "essen" with 190 and 3437 becomes "essen,190,3437"; without ids the comma after the name
    // stays.
    return Base64Encode(shownName + QLatin1Char(',') + ids.join(QLatin1Char(',')));
}

QString EncodeUserLessonToBase64(const QString& name, const QList<LessonWords>& wordsToEncode)
{
    QList<int32_t> ids;
    ids.reserve(wordsToEncode.size());
    for (const LessonWords& w : wordsToEncode)
        ids.append(w.id);
    return EncodeUserLessonToBase64(name, ids);
}

QString AppLink(const QString& code) { return kAppLinkPrefix + code; }

// The address has to end with its "?", because the decoder looks for the code behind the first
// one.
QString WebLink(const QString& sharePageAddress, const QString& code) { return sharePageAddress + code; }

QString CleanImportedName(const QString& raw)
{
    QString kept;
    const QString trimmed = raw.trimmed();
    kept.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        // The anchor ties the match to position i. Without it the search would run on to a later
        // admitted character and keep a bad one.
        if (NameChar().match(trimmed, i, QRegularExpression::NormalMatch,
                             QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
            kept += trimmed[i];
    }
    // The second trim removes a blank that the cut may leave at the end.
    QString name = CutCodePoints(kept.simplified(), kMaxLessonNameLength).trimmed();
    if (name.isEmpty())
        return kDefaultImportedLessonName;
    // Checked after the filtering, which can itself leave only digits: "12<" ends as "12a".
    if (IsDigitsOnly(name))
        name += QLatin1Char('a');
    return name;
}

DecodeResult DecodeUserLessonFromBase64(const QString& stringToDecode, int32_t wordCountInDatabase)
{
    DecodeResult r;
    const qsizetype q = stringToDecode.indexOf(QLatin1Char('?'));
    if (q < 0) {
        r.failure = QStringLiteral("the link has no \"?\"");
        return r;
    }
    // Percent-encoding can triple each character, hence the factor 3; the one extra character
    // keeps an overlong code recognisable. The rest of a huge link is never copied.
    QString code = stringToDecode.mid(q + 1, kMaxShareCodeLength * 3 + 1);
    const qsizetype end = code.indexOf(QRegularExpression(QStringLiteral("[&#]")));
    if (end >= 0)
        code.truncate(end);
    else if (stringToDecode.size() - (q + 1) > code.size()) {
        r.failure = QStringLiteral("the share code is too long");
        return r;
    }
    if (code.contains(QLatin1Char('?'))) {
        r.failure = QStringLiteral("the link has more than one \"?\"");
        return r;
    }
    if (code.contains(QLatin1Char('%')))
        code = QString::fromUtf8(QByteArray::fromPercentEncoding(code.toUtf8()));
    code = code.trimmed();
    // Comes after trimmed(), so that blanks around the code do not turn into "+".
    code.replace(QLatin1Char(' '), QLatin1Char('+')); // a "+" that a form decoder turned into a blank
    // The actual limit, applied to the decoded characters; the cut above only bounded the raw
    // text.
    if (code.size() > kMaxShareCodeLength) {
        r.failure = QStringLiteral("the share code is too long");
        return r;
    }
    if (code.isEmpty()) {
        r.failure = QStringLiteral("the share code is empty");
        return r;
    }
    const std::optional<QString> text = Base64Decode(code, &r.failure);
    if (!text)
        return r;
    const QStringList pieces = text->split(QLatin1Char(','));
    UserLesson lesson;
    lesson.name = CleanImportedName(pieces.constFirst());
    // "name," is a lesson without words.
    const bool noWords = pieces.size() == 1 || (pieces.size() == 2 && pieces[1].isEmpty());
    if (!noWords) {
        // Piece 0 is the name, so ids sit at 1 to 20 and the bound is 21. Later pieces are not
        // even parsed.
        const qsizetype last = std::min<qsizetype>(pieces.size(), kMaxUserLessonWords + 1);
        for (qsizetype i = 1; i < last; ++i) {
            const std::optional<int64_t> id = ParseId(pieces[i]);
            if (!id) {
                r.failure = QStringLiteral("word field %1 is no 32-bit integer").arg(i);
                return r;
            }
            // With a word count of 0 every id is refused. The flag lets a caller tell this case
            // from a malformed code.
            if (*id < 0 || *id > int64_t(wordCountInDatabase) - 1) {
                r.outOfRange = true;
                r.failure = QStringLiteral("word index outside wordCountInDatabase range: ") + QString::number(*id);
                return r;
            }
            lesson.lessonWords.append(int32_t(*id));
        }
    }
    r.failure.clear();
    r.lesson = std::move(lesson);
    return r;
}

} // namespace gv::Utility
