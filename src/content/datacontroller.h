#pragma once
// DataController: the single long-lived holder of the curriculum in memory.
//
// At start-up it loads every book with its chapters and lessons and each lesson's crowns
// (LoadBooks), and places the learner's own lessons into the own-lessons chapter
// (LoadUserLessons). While the menu is open it prepares the lessons of the open chapter with
// their words and crowns, adding the chapter's "Deine schwierigsten Wörter" lesson, or builds the
// lessons of the dynamic chapter. SetupNewGame turns a lesson into the Round record and loads the
// quiz screen. It remembers the positions of the last lesson played (also across restarts, in the
// preferences) and computes the crown fractions the menu shows on book and chapter buttons.
//
//   DataController::Instance()->SetupCurrentChapterData(chapter.id, true);
//   DataController::Instance()->SetupNewGame(book, chapter, lesson);   // loads "Game" if playable
//
// Positions (book, chapter, lesson) are list positions, not ids; lesson positions count in the
// list shown for the chapter: the chapter's own lessons for the own-lessons chapter, otherwise
// currentChapterData.lessons. Every operation accepts out-of-range positions and then does nothing
// (or answers false / 0 / an empty list).
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "records/curriculum.h"
#include "records/round.h"
#include "records/statisticsrecords.h"
#include "records/word.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace gv {

class DatabaseManager;

class DataController : public GameObject, public SingleInstance<DataController> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DataController is created by the loading screen")
    Q_PROPERTY(bool traverseToPreviousLesson MEMBER traverseToPreviousLesson)
    Q_PROPERTY(int previousRoundBookIndex MEMBER previousRoundBookIndex)
    Q_PROPERTY(int previousRoundChapterIndex MEMBER previousRoundChapterIndex)
    Q_PROPERTY(int previousRoundLessonIndex MEMBER previousRoundLessonIndex)
    Q_PROPERTY(int previousRoundResult MEMBER previousRoundResult)
    Q_PROPERTY(bool isUserLesson MEMBER isUserLesson)
    Q_PROPERTY(QString repetitionLine MEMBER repetitionLine)

public:
    // Reserved numbers and ids of the curriculum.
    static constexpr int32_t userLessonBookNumber = 9999;      // book of the own-lessons chapter
    static constexpr int32_t userLessonChapterId = 99991;      // the own-lessons chapter
    static constexpr int32_t dynamicChapterId = 99992;         // lessons with run-time words
    static constexpr int32_t randomLessonId = 999921;          // 15 random dictionary words
    static constexpr int32_t bestWordsLessonId = 999922;       // the learner's 15 best words
    static constexpr int32_t worstWordsLessonId = 999923;      // the learner's 15 worst words
    static constexpr int32_t repetitionLessonId = 999924;      // up to 20 words due for repetition
    static constexpr int32_t noHardestWordsBookNumber = 15;    // its chapters get no hardest-words lesson
    static constexpr int dynamicLessonWordCount = 15;
    // A round needs more than this many words; smaller lessons never start.
    static constexpr int maxUnplayableWordCount = 5;
    static const QString hardestWordsLessonName;               // "Deine schwierigsten Wörter"
    static const QString repetitionLessonName;                 // "Wiederholen"
    static const QString gameScreenName;                       // "Game"

    explicit DataController(QObject* parent = nullptr);
    ~DataController() override;

    // --- Start-up (run by the loading sequence) ---
    // Log, LoadAllBookData, log, DatabaseManager::bookDataLoaded = true, one frame.
    Routine LoadBooks();
    // allBooks = every shown book with its chapters and lessons, each lesson with its crowns.
    // No word lists (except the own lessons, placed by LoadAllUserLessons). One frame at the end.
    Routine LoadAllBookData();
    // Log, LoadAllUserLessons, log, DatabaseManager::userLessonsLoaded = true, one frame.
    Routine LoadUserLessons();
    // Replaces the lessons of the own-lessons chapter with the stored own lessons, numbered from
    // 1 in the store's order, each with its words and crowns. One frame at the end.
    Routine LoadAllUserLessons();
    // Empties the own-lessons chapter.
    void ClearAllUserLessons();

    // --- The open chapter ---
    // currentChapterData.lessons = the chapter's lessons with crowns and words; with addWorstWord
    // a last lesson -id "Deine schwierigsten Wörter" holding the most often wrong words of them.
    void SetupCurrentChapterData(int32_t id, bool addWorstWord);
    // currentChapterData.lessons = the dynamic chapter's lessons: random, best and worst words.
    void SetupCurrentChapterDataDynamic();
    // The dictionary ids of the lesson at position id of currentChapterData.lessons, in order.
    QList<int32_t> GetCurrentChapterLessonWords(int id) const;
    // The lesson at position lesson_id of currentChapterData.lessons gets 15 new random words
    // (the first two arguments are not used).
    void SetupLessonRandom(int book_id, int chapter_id, int lesson_id);
    // count words drawn uniformly (repeats possible) from the dictionary ids 0 to
    // DatabaseManager::wordCountInDatabase - 1; empty when the dictionary is empty.
    QList<LessonWords> GenerateRandomRound(int count) const;

    // --- Rounds ---
    // Sets up the round of the lesson at these positions, remembers the positions (memory and
    // preferences) and loads "Game" when the round may be played.
    Q_INVOKABLE void SetupNewGame(int currentBookIndex, int currentChapterIndex, int currentLessonIndex);
    // Fills round with the words of these ids (lesson order; ids the dictionary lacks are left
    // out). True when the round has more than 5 words.
    bool SetupRoundData(const QString& book, const QString& chapter, const QString& lesson,
                        int32_t lesson_id, const QList<int32_t>& words);
    // Refreshes the crowns of the lesson last set up in allBooks (after its round ended).
    Q_INVOKABLE void ReloadStatsForPlayedLesson();
    // Whether the lesson after the one last set up may be offered (it has more than 5 words).
    Q_INVOKABLE bool DoesNextLessonExist();

    // --- Crown fractions shown on the menu's buttons, 0 to 1 ---
    Q_INVOKABLE double GetBookCrownFraction(int bookIndex) const;
    Q_INVOKABLE double GetChapterCrownFraction(int bookIndex, int chapterIndex) const;
    // A lesson's value: 1 with a gold crown, else 0.66 with silver, else 0.33 with bronze, else 0.
    static double LessonCrownValue(const StatisticsLessonCrowns& crowns);

    // Forwards to the content reader (one query, lesson order).
    QList<Word> GetWordFromIndex(const QList<int32_t>& index);

    // --- State (in this order) ---
    bool traverseToPreviousLesson = false;
    int32_t previousRoundBookIndex = -1;
    int32_t previousRoundChapterIndex = -1;
    int32_t previousRoundLessonIndex = -1;
    // Grade of the round just played: -1 none, 0 bronze, 1 silver, 2 gold (written by the quiz).
    int32_t previousRoundResult = 0;
    // The content reader; DatabaseManager::Instance() when not wired.
    DatabaseManager* dbManager = nullptr;
    Round round;
    QList<Book> allBooks;
    Chapter currentChapterData;
    QString bookName = QStringLiteral("default");
    QString chapterName = QStringLiteral("default");
    QString lessonName = QStringLiteral("default");
    int32_t lesson_id = -1;
    bool isUserLesson = false;
    // The repetition lesson's line ("12 Wörter fällig"), set with the dynamic chapter.
    QString repetitionLine;

protected:
    void Start() override;

private:
    DatabaseManager* Db() const;
    const Chapter* ChapterAt(int bookIndex, int chapterIndex) const;
    // Crowns of every lesson, from one read of the lesson statistics.
    QHash<int32_t, StatisticsLesson> AllLessonStats() const;
};

} // namespace gv
