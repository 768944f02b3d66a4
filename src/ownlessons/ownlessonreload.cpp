/*
 * Keeps the previous round on the same own lesson while the list shifts. The id is noted before
 * the load and searched for afterwards; a changed place goes to the controller and the preference.
 * With ids 1, 3, 4 and place 1 (id 3), inserting id 2 moves it to place 2.
 */
#include "ownlessonreload.h"

#include "content/datacontroller.h"
#include "platform/log.h"
#include "settings/playerprefsservice.h"

namespace gv {
namespace {

// An index into another book or chapter gives null, so a previous round there is left untouched.
const Chapter* OwnChapterAt(const DataController& dc, int book, int chapter)
{
    if (book < 0 || book >= dc.allBooks.size())
        return nullptr;
    const Book& b = dc.allBooks[book];
    if (b.number != DataController::userLessonBookNumber || chapter < 0 || chapter >= b.chapters.size())
        return nullptr;
    const Chapter& c = b.chapters[chapter];
    return c.id == DataController::userLessonChapterId ? &c : nullptr;
}

} // namespace

int32_t PreviousRoundOwnLessonId(const DataController& dc)
{
    const Chapter* own = OwnChapterAt(dc, dc.previousRoundBookIndex, dc.previousRoundChapterIndex);
    const int lesson = dc.previousRoundLessonIndex;
    if (!own || lesson < 0 || lesson >= own->lessons.size())
        return -1;
    return own->lessons[lesson].id;
}

Routine ReloadOwnLessons(DataController* dc, PlayerPrefsService* prefs)
{
    if (!dc)
        co_return;
    // Has to precede the load, after which the old place may name a different lesson.
    const int32_t previousId = PreviousRoundOwnLessonId(*dc);
    co_await dc->LoadUserLessons();
    if (previousId < 0)
        co_return;
    const Chapter* own = OwnChapterAt(*dc, dc->previousRoundBookIndex, dc->previousRoundChapterIndex);
    // Stays -1 when the lesson is gone, and is stored as such.
    int position = -1;
    for (int k = 0; own && k < own->lessons.size(); ++k)
        if (own->lessons[k].id == previousId)
            position = k;
    if (position == dc->previousRoundLessonIndex)
        co_return;
    Log::Debug(QStringLiteral("previous own lesson %1 now at position %2").arg(previousId).arg(position));
    dc->previousRoundLessonIndex = position;
    if (!prefs)
        prefs = PlayerPrefsService::Instance();
    if (prefs)
        prefs->SetPreviousLesson(position);
}

} // namespace gv
