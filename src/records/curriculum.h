#pragma once
// Curriculum records: books hold chapters, chapters hold lessons, lessons hold the dictionary ids
// of their words. Plain values; the list that holds them owns them.
#include "statisticsrecords.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

namespace gv {

// One word of a lesson: its dictionary id.
struct LessonWords {
    int32_t id = 0;

    LessonWords() = default;
    explicit LessonWords(int32_t newId) : id(newId) {}
    bool operator==(const LessonWords&) const = default;
};

struct Lesson {
    QString name;
    int32_t id = 0;
    int32_t number = 0;
    StatisticsLessonCrowns crowns;  // bronze, silver, gold counts
    QList<LessonWords> lessonWords; // empty until set (the content reader leaves it empty)

    Lesson() = default;
    // Takes the crowns of newStats.
    Lesson(int32_t newId, int32_t newNumber, QString newName, const StatisticsLesson& newStats)
        : name(std::move(newName)), id(newId), number(newNumber), crowns(newStats.crowns) {}

    void SetupCrowns(const StatisticsLesson& newStats) { crowns = newStats.crowns; }
    void SetupLessonWords(QList<LessonWords> newLessonWords) { lessonWords = std::move(newLessonWords); }

    bool operator==(const Lesson&) const = default;
};

struct Chapter {
    QString name;
    int32_t id = 0;
    int32_t number = 0;
    QList<Lesson> lessons;

    Chapter() = default;
    Chapter(int32_t newId, int32_t newNumber, QString newName)
        : name(std::move(newName)), id(newId), number(newNumber) {}

    void SetupLessons(QList<Lesson> newLessons) { lessons = std::move(newLessons); }

    bool operator==(const Chapter&) const = default;
};

struct Book {
    QString name;
    int32_t number = 0; // the book's identity; chapters refer to it
    QList<Chapter> chapters;

    Book() = default;
    Book(int32_t newNumber, QString newName) : name(std::move(newName)), number(newNumber) {}

    bool operator==(const Book&) const = default;
};

// An own lesson as the own-lesson store hands it over. id -1 = not stored yet or not found.
struct UserLesson {
    QString name;
    int32_t id = -1;
    QList<int32_t> lessonWords; // dictionary ids, in order

    UserLesson() = default;
    UserLesson(int32_t newId, QString newName, QList<int32_t> newLessonWords)
        : name(std::move(newName)), id(newId), lessonWords(std::move(newLessonWords)) {}

    bool operator==(const UserLesson&) const = default;
};

} // namespace gv
