#pragma once
// Share codes and share links of own lessons.
//
// The code is the standard Base64 (with "=" padding) of the UTF-8 text
//     name,id1,id2,...,idn
// with at most 20 ids; every comma of the name becomes a full stop, and a name of digits only gets
// an "a" appended. A lesson without words is the name followed by one comma.
//
//   const QString code = gv::Utility::EncodeUserLessonToBase64(u"essen"_s, {190, 3437});
//   gv::Utility::AppLink(code);                         // "genuvo://ubung?" + code
//   gv::Utility::WebLink(gv::ShareSettings{}.sharePageAddress, code);
//
//   gv::Utility::DecodeResult r = gv::Utility::DecodeUserLessonFromBase64(link, wordCount);
//   if (r.lesson) ... r.lesson->name, r.lesson->lessonWords; else r.failure says why
//
// A link is outside input. The decoder reads the code between the first "?" and the first "&",
// "#" or the end, percent-decoded; a second "?" fails, as does a code longer than
// kMaxShareCodeLength, invalid Base64 (also missing padding), text that is not UTF-8, an empty or
// non-numeric id field, a number beyond 32 bits, or an id below 0 or not below the dictionary's
// word count. Fields after the 21st are ignored (the first 20 ids count). The name is trimmed, kept
// to the characters a learner can type into the creation dialogue (kNameCharacterClass), cut to 30
// code points, given an "a" when it is digits only and a default name when nothing is left, so
// neither markup nor control characters of a link reach a label.
#include "records/curriculum.h"

#include <QList>
#include <QString>
#include <optional>

namespace gv {

// Addresses of the share links (settings of the deployment).
struct ShareSettings {
    // The web share page; the code follows the "?".
    QString sharePageAddress = QStringLiteral("https://genuvo.org/ubung?");
};

inline const QString kAppLinkPrefix = QStringLiteral("genuvo://ubung?");
// The creation dialogue's name characters (the bracket's ",-." is the range comma to full stop).
inline const QString kNameCharacterClass = QString::fromUtf8(
    "[A-Za-z0-9äöüÄÖÜβßéÉèÈêÊàÀáÁâÂçÇíÍōŌãÃóÓûÛôÔåÅœŒñαīîč@ūē&ïÎłſγ,-.’' ]");
constexpr int kMaxUserLessonWords = 20;
constexpr int kMaxLessonNameLength = 30;  // code points
constexpr int kMaxShareCodeLength = 1024; // characters of the code in a link (a full code is < 500)
inline const QString kDefaultImportedLessonName = QStringLiteral("Geteilte Lektion");

namespace Utility {

// UTF-8 bytes of the text in standard Base64 with padding.
QString Base64Encode(const QString& input);
// Strict standard Base64 (length a multiple of 4, padding required, no other characters) of
// UTF-8 text; nullopt when it is not, with the reason in *failure.
std::optional<QString> Base64Decode(const QString& encodedText, QString* failure = nullptr);

QString EncodeUserLessonToBase64(const QString& name, const QList<int32_t>& wordsToEncode);
QString EncodeUserLessonToBase64(const QString& name, const QList<LessonWords>& wordsToEncode);

QString AppLink(const QString& code);
QString WebLink(const QString& sharePageAddress, const QString& code);

struct DecodeResult {
    std::optional<UserLesson> lesson; // id -1
    QString failure;                  // English, for the log; empty on success
    bool outOfRange = false;          // a word id outside 0 .. wordCount - 1
};
// The lesson of a whole link (either form, or any text with the code after its "?").
DecodeResult DecodeUserLessonFromBase64(const QString& stringToDecode, int32_t wordCountInDatabase);

// The name a link carries, made safe as described above.
QString CleanImportedName(const QString& raw);
// The creation dialogue's filter: the first run of admitted characters of the text.
QString FilterLessonName(const QString& text);
bool IsDigitsOnly(const QString& text);

} // namespace Utility
} // namespace gv
