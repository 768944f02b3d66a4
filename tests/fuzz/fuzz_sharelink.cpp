// The share-link decoder: any text decodes to a lesson within the limits or to a failure with a
// reason, and what it decodes encodes to a link that decodes to the same lesson.
#include "fuzz.h"

#include "ownlessons/sharecode.h"

namespace {
constexpr int32_t kWordCount = 125000;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gv;
    const QString link = size > 0 && data[0] == 0xff ? fuzz::Utf16(data + 1, size - 1) : fuzz::Text(data, size);
    const Utility::DecodeResult r = Utility::DecodeUserLessonFromBase64(link, kWordCount);
    if (!r.lesson) {
        FUZZ_CHECK(!r.failure.isEmpty());
    } else {
        FUZZ_CHECK(r.failure.isEmpty());
        const UserLesson& lesson = *r.lesson;
        FUZZ_CHECK(!lesson.name.isEmpty());
        FUZZ_CHECK(lesson.name.toUcs4().size() <= kMaxLessonNameLength + 1); // + the "a" of a digits-only name
        FUZZ_CHECK(lesson.lessonWords.size() <= kMaxUserLessonWords);
        for (const int32_t id : lesson.lessonWords)
            FUZZ_CHECK(id >= 0 && id < kWordCount);
        FUZZ_CHECK(Utility::CleanImportedName(lesson.name) == lesson.name);

        // Round trip through the app's own link.
        const QString code = Utility::EncodeUserLessonToBase64(lesson.name, lesson.lessonWords);
        const Utility::DecodeResult again = Utility::DecodeUserLessonFromBase64(Utility::AppLink(code), kWordCount);
        FUZZ_CHECK(again.lesson.has_value());
        FUZZ_CHECK(again.lesson->name == lesson.name);
        FUZZ_CHECK(again.lesson->lessonWords.size() == lesson.lessonWords.size());
        for (qsizetype i = 0; i < lesson.lessonWords.size(); ++i)
            FUZZ_CHECK(again.lesson->lessonWords[i] == lesson.lessonWords[i]);
    }

    // The strict Base64 reader on its own: what it accepts is the text of a code of the same
    // length (unused bits of the last character may differ) that decodes to the same text.
    QString failure;
    const std::optional<QString> decoded = Utility::Base64Decode(link, &failure);
    if (decoded) {
        const QString again = Utility::Base64Encode(*decoded);
        FUZZ_CHECK(again.size() == link.size());
        FUZZ_CHECK(Utility::Base64Decode(again) == decoded);
    } else {
        FUZZ_CHECK(!failure.isEmpty());
    }
    return 0;
}
