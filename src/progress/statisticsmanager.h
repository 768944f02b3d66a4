#pragma once
// StatisticsManager: the learner's progress in the user database my_stats.sqlite: per word the
// right and wrong answers and a score, per lesson the crowns earned, and the experience total.
//
// Every operation opens its own connection, runs one statement (the updates: a look-up, then one
// write; an answer does both in one write transaction), closes it and returns. Integer values are
// written into the statement text in decimal. A failure is logged as "Database Command Failed " +
// the operation's context + the message, and the operation returns its default result.
//
// The one value kept between operations is the number of learnt words (score > 0), which every
// right answer asks for: it is counted at InitAllTables (or at first use), moved by the store's own
// writes to stats_words when a score crosses 0, set to 0 by DropWordStatsTable, and counted again
// whenever the store is unsure: after a failed write, a write that changed another number of rows
// than one, or when the file's change counter shows a write the store did not make (another
// connection, the own-lesson store, a test or a tool writing to the file).
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "progress/answerlog.h"
#include "progress/progressfigures.h"
#include "records/curriculum.h"
#include "records/statisticsrecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <optional>

namespace gv {

namespace sql {
class Connection;
}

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
    // Records one answer: inserts (word_id, 1, 0, 1) / (word_id, 0, 1, -1) when the word has no row,
    // else adds to its row. When the look-up fails (a read error), nothing is written: an insert
    // then could give the word a second row. Look-up and write run in one write transaction on
    // one connection; the answer is durable when the call returns.
    // Returns the word's record as written (what StatsWordQueryByWordId gives right after), or
    // (-1,0,0,0) when nothing was written.
    // With `answer`, the answer's row of the answer log is written in the same transaction; when
    // only that row fails (the log table missing), the counts are still recorded.
    StatisticsWord StatsWordUpdate(int32_t word_id, bool right, const std::optional<AnswerRecord>& answer = std::nullopt);
    // Every row of the answer log, oldest first (empty on failure).
    std::vector<AnswerRecord> StatsAnswerLogReadAll();
    // Today's words and the streak (ComputeGoalFigures) from the answer log's rows of the days
    // they need, on one connection; *hasAnswers: whether the log holds a row. On failure (logged)
    // no words and no streak, and no answers.
    GoalFigures StatsAnswerLogGoalFigures(const QDateTime& now, int dailyGoal, bool* hasAnswers);
    void StatsWordInsert(const StatisticsWord& word);
    QList<LessonWords> StatsWordGetWorstWords(int32_t numWords);
    QList<LessonWords> StatsWordGetBestWords(int32_t numWords);
    QList<LessonWords> StatsWordGetWorstWordsById(const QList<int32_t>& wordId); // at most 15
    int32_t StatsGetTotalWordsLearnt(); // words with score > 0 (kept, see above)
    // How often the learnt words have been counted afresh (for tests and benchmarks).
    int LearntWordsCountRuns() const { return learntCountRuns_; }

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
    // grade 0 bronze, 1 silver, 2 gold. Like StatsWordUpdate, a failed look-up writes nothing.
    void StatsLessonUpdate(int32_t lesson_id, int32_t grade);
    void StatsLessonInsert(const StatisticsLesson& lesson);
    void StatsLessonDelete(int32_t id);
    StatisticsLessonCrowns StatsGetCrownsForAllLessons();
    int32_t GetTotalGamesPlayed();

    // --- Experience ---
    int32_t StatsExperienceQuery();
    void StatsLessonAddXP(int32_t xpGain);
    void StatsLessonSetXP(int32_t newXP);

    // After the file was replaced (a restored backup): the kept learnt-words count is taken
    // afresh at the next request.
    void ForgetKeptCounts() { learnt_.known = false; }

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
    // The whole schema (tables, indexes, the experience row) in one write transaction: one synced
    // commit where the separate steps take ten, and none at all when everything is there. False,
    // with nothing changed and nothing logged, when any part fails; the steps then run one by one
    // and report what failed. `created` as the words table's step gives it.
    bool CreateSchemaAtOnce(int* created);

    // The kept number of learnt words. Trusted while `known` and the file's change counter is
    // still `fileCounter`, the value read after the store's last write or count.
    struct LearntWords {
        bool known = false;
        int32_t value = 0;
        uint32_t fileCounter = 0;
    };
    LearntWords learnt_;
    int learntCountRuns_ = 0;
    // A write through RunWrite that keeps the learnt count: `delta` is its effect on the count when
    // it changes `expectRows` rows (-1: any number), nullopt when the effect is not known.
    bool Write(const QString& sql, const QString& context, std::optional<int> delta, int expectRows = -1);
    // The change counter in the file's header (bumped by every write transaction), or nullopt when
    // it cannot be read or does not track writes (a WAL file).
    std::optional<uint32_t> FileChangeCounter() const;
    // The same, read through a connection's open file.
    static std::optional<uint32_t> ChangeCounterThrough(sql::Connection& c);
    bool LearntCurrent() const;
    // Counts the learnt words afresh; nullopt (and the count unknown) on failure.
    std::optional<int32_t> CountLearnt();
    // After a write of this store: with `wasCurrent` (the count was current before it), `ok` and a
    // known effect, the count moves by `delta`; otherwise it is counted again at the next request.
    void AfterWrite(bool wasCurrent, bool ok, std::optional<int> delta);
};

} // namespace gv
