// The own-lesson name filter of the creation dialogue and the cleaning of a name from a link:
// only admitted characters come out, the filter is idempotent, a cleaned name is never empty,
// never longer than the limit and never digits only.
#include "fuzz.h"

#include "ownlessons/sharecode.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gv;
    static const QRegularExpression admitted(QStringLiteral("^") + kNameCharacterClass + QStringLiteral("*$"));
    const QString text = size > 0 && data[0] == 0xff ? fuzz::Utf16(data + 1, size - 1) : fuzz::Text(data, size);

    const QString filtered = Utility::FilterLessonName(text);
    FUZZ_CHECK(admitted.match(filtered).hasMatch());
    FUZZ_CHECK(filtered.isEmpty() || text.contains(filtered));
    FUZZ_CHECK(Utility::FilterLessonName(filtered) == filtered);

    const QString cleaned = Utility::CleanImportedName(text);
    FUZZ_CHECK(!cleaned.isEmpty());
    FUZZ_CHECK(cleaned == kDefaultImportedLessonName || admitted.match(cleaned).hasMatch());
    FUZZ_CHECK(cleaned.toUcs4().size() <= kMaxLessonNameLength + 1);
    FUZZ_CHECK(!Utility::IsDigitsOnly(cleaned));
    FUZZ_CHECK(cleaned == cleaned.trimmed());
    FUZZ_CHECK(Utility::CleanImportedName(cleaned) == cleaned);
    return 0;
}
