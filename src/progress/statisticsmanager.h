#pragma once
// StatisticsManager: the learner's progress in the user database my_stats.sqlite: per word the
// right and wrong answers and a score, per lesson the crowns earned, and the experience total.
//
// Every operation opens its own connection, runs one statement (the updates: a look-up, then one
// write), closes it and returns; there is no cache. Integer values are written into the statement
// text in decimal. A failure is logged as "Database Command Failed " + the operation's context +
// the message, and the operation returns its default result.
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "records/curriculum.h"
#include "records/statisticsrecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace gv {

class StatisticsManager : public GameObject, public SingleInstance<StatisticsManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("StatisticsManager is created by the loading screen")

public:
    explicit StatisticsManager(QObject* parent = nullptr);
    ~StatisticsManager() override;

    QString dbFileName = QStringLiteral("my_stats.sqlite");
    // "URI=file:" + the user database's path; empty before InitAllTables (every operation then
    // fails and returns its default).
    QString connectionString;

    // The path of the user database: <data folder>/data/<dbFileName>.
    QString DatabasePath() const;

    // Step-wise initialisation: sets connectionString, creates the three tables and the experience
    // row 0 (a frame between the steps), loads the experience total, asks for the crown
    // reconciliation (crownStatsReconcileRequested), then sets DatabaseManager::statsInit.
    Routine InitAllTables();

    // --- Words ---
    StatisticsWord StatsWordQueryByWordId(int32_t q_word_id);                 // (-1,0,0,0) if none
    QList<StatisticsWord> StatsWordQueryByWordId(const QList<int32_t>& index); // rows found
    void StatsWordUpdate(int32_t word_id, bool right);
    void StatsWordInsert(const StatisticsWord& word);
    QList<LessonWords> StatsWordGetWorstWords(int32_t numWords);
    QList<LessonWords> StatsWordGetBestWords(int32_t numWords);
    QList<LessonWords> StatsWordGetWorstWordsById(const QList<int32_t>& wordId); // at most 15
    int32_t StatsGetTotalWordsLearnt(); // words with score > 0

    // --- Lessons ---
    StatisticsLesson StatsLessonQueryByLessonId(int32_t q_lesson_id); // empty record if none
    // The statistics of every lesson with one statement, keyed by lesson id; a lesson missing from
    // the result has the empty record (use StatsLessonFrom). Each record equals what
    // StatsLessonQueryByLessonId gives for that id. On failure: what was read so far.
    QHash<int32_t, StatisticsLesson> StatsLessonQueryAll();
    static StatisticsLesson StatsLessonFrom(const QHash<int32_t, StatisticsLesson>& all, int32_t lesson_id)
    {
        return all.value(lesson_id, StatisticsLesson());
    }
    void StatsLessonUpdate(int32_t lesson_id, int32_t grade); // grade 0 bronze, 1 silver, 2 gold
    void StatsLessonInsert(const StatisticsLesson& lesson);
    void StatsLessonDelete(int32_t id);
    StatisticsLessonCrowns StatsGetCrownsForAllLessons();
    int32_t GetTotalGamesPlayed();

    // --- Experience ---
    int32_t StatsExperienceQuery();
    void StatsLessonAddXP(int32_t xpGain);
    void StatsLessonSetXP(int32_t newXP);

    // --- Resets (debug tools): drop and recreate ---
    void DropWordStatsTable();
    void DropLessonStatsTable();
    void DropExperienceStatsTable();

signals:
    // Emitted by InitAllTables after the experience total is loaded and before statsInit is set:
    // the achievements reconcile their crown totals here (AchievementManager::UpdateCrownStats).
    void crownStatsReconcileRequested();

private:
    bool RunWrite(const QString& sql, const QString& context, int* changes = nullptr);
};

} // namespace gv
