#pragma once
// AchievementManager: the learner's achievements, derived each time from the statistics, the
// experience total and the crown counters of the preferences (nothing of its own is stored).
// Four measures (level, gold crowns, rounds finished with a crown, words learnt) with eight
// ascending thresholds each; a round that moves a measure into a higher band earns the band's
// bonus (through the experience falloff) and an announcement on the round-over screen.
//
//   AchievementManager::Instance()->UpdateCrownStats();   // after the statistics are ready and
//                                                         // each time the menu screen has loaded
//   manager->BeforeGameSetAll();                          // when a quiz round starts
//   const int band = manager->AfterGameCheckCrowns();     // after it: new band index, or -1
//   manager->GetAchievementText(AchievementType::crowns, manager->crownRange[band]);
//                                                         // "5 Goldkronen erhalten"
//
// Bands (FindRange): -1 below the first threshold, i for r(i) <= value < r(i+1), 7 from the last
// on. Two thresholds crossed in one round give one band, the higher one.
#include "platform/gameobject.h"
#include "records/statisticsrecords.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace gv {

class StatisticsManager;
class StatisticsExperienceHelper;
class PlayerPrefsService;

// The four measures; stored as an integer (0 none, 1 level, 2 crowns, 3 lessons, 4 words).
namespace AchievementType {
constexpr int none = 0;
constexpr int level = 1;
constexpr int crowns = 2;
constexpr int lessons = 3;
constexpr int words = 4;
} // namespace AchievementType

class AchievementManager : public GameObject, public SingleInstance<AchievementManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AchievementManager is created by the loading screen")

public:
    // Survives screen changes from construction on. Follows the statistics store's request to
    // reconcile the crown totals (at the end of its initialisation), if the store already exists;
    // otherwise when this object starts.
    explicit AchievementManager(QObject* parent = nullptr);
    ~AchievementManager() override;

    // The collaborators; a null one falls back to the live single instance (tests hand theirs in).
    void SetCollaborators(StatisticsManager* statistics, StatisticsExperienceHelper* experience,
                          PlayerPrefsService* prefs);

    // crowns = the crown sums over all lessons of the statistics, each raised to at least the
    // preference counter of that crown; the counters are then set to these totals. The totals
    // never drop (a deleted own lesson takes its statistics row, not the crowns it earned).
    void UpdateCrownStats();

    // floor(experience / experiencePerLevel) + 1 of the experience store (1 without one).
    Q_INVOKABLE int GetLevel() const;

    // The band of `value` in `range` (see the top). A range of fewer than eight thresholds uses
    // those it has; an empty range gives -1.
    static int FindRange(int value, const QList<int>& range);

    // The four measures now, taken at the start of a round.
    void BeforeGameSetAll();

    // Each: the band of the measure now if it differs from the band before the round, else -1.
    int AfterGameCheckLevel();
    int AfterGameCheckCrowns();   // reconciles the crown totals first
    // The round's grade (-1 none, 0..2 a crown) decides whether it counts as a round played; the
    // form without an argument reads it from DataController::previousRoundResult.
    int AfterGameCheckLessons();
    int AfterGameCheckLessons(int roundGrade);
    int AfterGameCheckWords();

    // "Level 5 erreicht", "5 Goldkronen erhalten", "5 Runden gespielt", "5 Wörter gelernt";
    // "None" for none, "default" for any other type.
    Q_INVOKABLE static QString GetAchievementText(int myType, int value);

    // The thresholds of a type (empty for none and unknown types) and the type's measure now.
    const QList<int>& RangeFor(int myType) const;
    int CurrentMeasure(int myType);
    // The bonus of a band before the falloff (0 outside 0..7).
    int BonusFor(int band) const;

    // The learner's crown totals after the last reconciliation.
    StatisticsLessonCrowns crowns;

    // --- Configuration (settings of the layout) ---
    QList<int> levelRange{2, 5, 10, 15, 20, 30, 40, 50};
    QList<int> crownRange{1, 5, 10, 25, 50, 100, 250, 500};
    QList<int> lessonRange{1, 5, 10, 25, 50, 100, 250, 500};
    QList<int> wordRange{10, 50, 100, 250, 500, 1000, 2500, 5000};
    QList<int> achievementBonusXP{10, 15, 20, 25, 30, 40, 50, 60};
    // Badge colours: ring, background, icon; not reached yet (disabled) and reached (claimed).
    QColor ringColorDisabled{0xCF, 0xC6, 0xBA};
    QColor ringColorClaimed{0xD9, 0x82, 0x2B};
    QColor bgColorDisabled{0xF3, 0xEA, 0xDC};
    QColor bgColorClaimed{0xF6, 0xE2, 0xC8};
    QColor iconImageColorDisabled{0xA8, 0x9E, 0x92};
    QColor iconImageColorClaimed{0x8A, 0x5A, 0x1E};

    // The measures taken when the current round started.
    int levelsBeforeGame = 1;
    int crownsBeforeGame = 0;
    int lessonsBeforeGame = 0;
    int wordsBeforeGame = 0;

protected:
    void Start() override;

private:
    void FollowStatistics();
    StatisticsManager* Stats() const;
    StatisticsExperienceHelper* Experience() const;
    PlayerPrefsService* Prefs() const;
    static int Changed(int before, int now, const QList<int>& range);

    StatisticsManager* statistics_ = nullptr;
    StatisticsExperienceHelper* experience_ = nullptr;
    PlayerPrefsService* prefs_ = nullptr;
};

} // namespace gv
