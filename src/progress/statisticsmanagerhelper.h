#pragma once
// StatisticsManagerHelper: the developer panel's operations, which put the learner's progress
// into chosen states: empty the statistics tables, fill them so that the next round crosses an
// achievement threshold, reset the tutorial and the prompt counters, set the heart count, import
// fixed test links. Nothing else in the app calls them; the panel exists only in a run started
// with `genuvo --developer` (the composition then makes one for the menu and hands it to
// MenuScreenController::SetDeveloperTools).
//
//   StatisticsManagerHelperCollaborators c;
//   c.statistics = StatisticsManager::Instance(); c.prefs = PlayerPrefsService::Instance(); ...
//   auto* tools = new StatisticsManagerHelper(screenRoot, c);
//   tools->DebugAchievementSetWordIndex(1);   // 49 learnt words: the next new one makes 50
//
// Every operation logs one line naming what it did (the debug log). A missing collaborator makes
// the operations that need it do nothing.
#include "platform/gameobject.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace gv {

class AchievementManager;
class DataController;
class MenuScreenController;
class PlayerPrefsService;
class ProcessDeepLinkManager;
class StatisticsExperienceHelper;
class StatisticsManager;
class UserLessonManager;

struct StatisticsManagerHelperCollaborators {
    StatisticsManager* statistics = nullptr;
    StatisticsExperienceHelper* experience = nullptr;
    AchievementManager* achievements = nullptr; // its threshold ranges
    UserLessonManager* userLessons = nullptr;
    DataController* dataController = nullptr;
    PlayerPrefsService* prefs = nullptr;
    ProcessDeepLinkManager* deepLinks = nullptr;
    MenuScreenController* menu = nullptr;       // its lesson buttons are cleared with the own lessons
};

class StatisticsManagerHelper : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The developer tools are made by the app in a developer run")
    // The last operation's log line, shown at the foot of the panel.
    Q_PROPERTY(QString lastAction READ LastAction NOTIFY lastActionChanged)
    // The number the panel's numbered operations use (index, count, test case), -1 to 9999.
    Q_PROPERTY(int number READ Number WRITE SetNumber NOTIFY numberChanged)

public:
    StatisticsManagerHelper(QObject* parent, StatisticsManagerHelperCollaborators collaborators);

    // --- Statistics tables ---
    Q_INVOKABLE void DropWordTable();
    Q_INVOKABLE void DropLessonTable();
    Q_INVOKABLE void DropExperienceTable();
    // Drops the own lessons with the crowns their ids earned (a new own lesson that gets a freed
    // id starts without crowns), empties the own-lessons chapter and the menu's lesson buttons,
    // then loads the (now empty) own lessons again.
    Q_INVOKABLE void DropUserLessonTable();
    // 10 times: a lesson id drawn from [0, 123456) and a grade from [0, 3) for StatsLessonUpdate.
    Q_INVOKABLE void InsertDummyLessons();

    // --- Preferences ---
    Q_INVOKABLE void ResetTutorial();        // tutorialStep 0, tutorialGameDone false
    Q_INVOKABLE void SetTutorialStepFive();  // tutorialStep 5, tutorialGameDone true
    Q_INVOKABLE void RateAppResetCount();
    Q_INVOKABLE void RateAppSetMenuLoadedCount(int count);
    Q_INVOKABLE void RateAppSetToday();
    Q_INVOKABLE void RateAppSetThreeDaysAgo();     // today's local midnight minus 3 days
    Q_INVOKABLE void OwnLessonResetCount();
    Q_INVOKABLE void OwnLessonRequestSetThreeDaysAgo();
    Q_INVOKABLE void SetHeartDebug(int count);     // stored clamped into [0, 3]

    // --- Achievement set-ups: the measure one short of threshold range[index] ---
    // index < 0: the measure becomes 0; an index past the end uses the last threshold.
    // Level: experience max(0, experiencePerLevel * (T - 1) - 1).
    Q_INVOKABLE void DebugAchievementSetLevelIndex(int index);
    // Crowns: the lesson table holds lesson 123456789 with T - 1 gold crowns.
    Q_INVOKABLE void DebugAchievementSetCrownIndex(int index);
    // Lessons: the lesson table holds lesson 123456788 with T - 1 bronze crowns.
    Q_INVOKABLE void DebugAchievementSetLessonIndex(int index);
    // Words: the word table holds the words 0 .. T - 2 learnt once each; "wordsLearnt" T - 1.
    Q_INVOKABLE void DebugAchievementSetWordIndex(int index);

    // --- Test links: case 0 to 7 hands a fixed "genuvo://ubung?" link to the link import ---
    Q_INVOKABLE void DeepLinkUserLessonTest(int test);
    // The link of a test case, empty for any other case.
    static QString TestLink(int test);

    // --- The statistics-side pieces ---
    // Word table dropped, then words 0 .. count - 1 each with (id, 1, 0, 1).
    void StatsWordDropAndInsertDebugWord(int32_t count);
    // Lesson table dropped, then lesson 123456789 with `goldCrowns` gold crowns.
    void StatsLessonDropAndInsertDebugGoldCrowns(int32_t goldCrowns);
    // Lesson table dropped, then lesson 123456788 with `bronzeCrowns` bronze crowns.
    void StatsLessonDropAndInsertDebugBronzeCrowns(int32_t bronzeCrowns);
    // Logs the first 10 rows of the word table ("STATS TEST: id: ...").
    Q_INVOKABLE void StatsWordTest();

    // The threshold an achievement set-up aims at: -1 for index < 0, else range[clamped index]
    // (-1 for an empty range).
    static int ThresholdFor(const QList<int>& range, int index);

    static constexpr int32_t debugGoldLessonId = 123456789;
    static constexpr int32_t debugBronzeLessonId = 123456788;

    const QString& LastAction() const { return lastAction_; }
    int Number() const { return number_; }
    void SetNumber(int number);
    // Moves the number by delta, within its range.
    Q_INVOKABLE void StepNumber(int delta) { SetNumber(number_ + delta); }

signals:
    void lastActionChanged();
    void numberChanged();

private:
    void Note(const QString& line);
    // The local midnight that starts today, minus `days` days.
    static QDateTime MidnightDaysAgo(int days);

    StatisticsManagerHelperCollaborators c_;
    QString lastAction_;
    int number_ = 0;
};

} // namespace gv
