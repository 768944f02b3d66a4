#pragma once
// Reloading the curriculum's own lessons without losing track of them. Own lessons are listed by
// ascending id and a new one takes the smallest free id, so an insert or a delete moves the
// others along the list. The previous round's position (DataController::previousRoundLessonIndex
// and the preference "prevlesson") names an own lesson by its place; this reload finds that
// lesson again by its id afterwards (a deleted one leaves no position, -1).
//
//   co_await gv::ReloadOwnLessons(DataController::Instance());
#include "platform/routine.h"

#include <cstdint>

namespace gv {

class DataController;
class PlayerPrefsService;

// The id of the own lesson the previous round's positions name, or -1 when they name none.
int32_t PreviousRoundOwnLessonId(const DataController& dc);

// Runs DataController::LoadUserLessons and waits for it, then points the previous round's
// position at the same own lesson again (and stores it in `prefs` when given, else in the live
// preference service).
Routine ReloadOwnLessons(DataController* dc, PlayerPrefsService* prefs = nullptr);

} // namespace gv
