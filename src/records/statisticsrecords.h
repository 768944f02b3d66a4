#pragma once
// Statistics records made by the statistics store for every query; plain values owned by the caller.
#include <cstdint>

namespace gv {

// Answers for one word. word_id -1 (the default) stands for a word without statistics.
struct StatisticsWord {
    int32_t word_id = -1;
    int32_t right = 0;
    int32_t wrong = 0;
    int32_t score = 0; // right minus wrong

    StatisticsWord() = default;
    StatisticsWord(int32_t newWordId, int32_t newRight, int32_t newWrong, int32_t newScore)
        : word_id(newWordId), right(newRight), wrong(newWrong), score(newScore) {}
    bool operator==(const StatisticsWord&) const = default;
};

// How many finished rounds earned each crown; for one lesson or totals over all lessons.
struct StatisticsLessonCrowns {
    int32_t bronze = 0;
    int32_t silver = 0;
    int32_t gold = 0;

    StatisticsLessonCrowns() = default;
    StatisticsLessonCrowns(int32_t newBronze, int32_t newSilver, int32_t newGold)
        : bronze(newBronze), silver(newSilver), gold(newGold) {}
    bool operator==(const StatisticsLessonCrowns&) const = default;
};

// Crowns of one lesson. lesson_id -1 with crowns 0, 0, 0 (the default) stands for a lesson
// without statistics.
struct StatisticsLesson {
    int32_t lesson_id = -1;
    StatisticsLessonCrowns crowns;

    StatisticsLesson() = default;
    StatisticsLesson(int32_t newLessonId, StatisticsLessonCrowns newCrowns)
        : lesson_id(newLessonId), crowns(newCrowns) {}
    bool operator==(const StatisticsLesson&) const = default;
};

} // namespace gv
