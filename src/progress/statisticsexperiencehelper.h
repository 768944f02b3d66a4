#pragma once
// StatisticsExperienceHelper: the learner's experience total in memory (a copy of the user
// database's xp), written through to the database on every gain, and the worth of a reward at the
// learner's level.
#include "platform/gameobject.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace gv {

class StatisticsExperienceHelper : public GameObject, public SingleInstance<StatisticsExperienceHelper> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("StatisticsExperienceHelper is created by the loading screen")
    Q_PROPERTY(int currentExperience READ GetCurrentExperience NOTIFY experienceChanged)
    Q_PROPERTY(int experiencePerLevel READ GetExperiencePerLevel CONSTANT)
    Q_PROPERTY(int level READ GetLevel NOTIFY experienceChanged)
    Q_PROPERTY(double levelProgress READ GetLevelProgress NOTIFY experienceChanged)

public:
    explicit StatisticsExperienceHelper(QObject* parent = nullptr);
    ~StatisticsExperienceHelper() override;

    int32_t currentExperience = 0;
    int32_t experiencePerLevel = 100;                  // configured, > 0
    QList<int32_t> crownRewardAmounts {10, 15, 25};    // by grade: bronze, silver, gold

    void InitExperience();                 // currentExperience = StatsExperienceQuery()
    int32_t GetExperiencePerLevel() const { return experiencePerLevel; }
    int32_t GetCurrentExperience() const { return currentExperience; }
    void AddExperience(int32_t amount);    // write, then add (no falloff)
    void AddCrownExperience(int32_t quality);
    void AddTutorialExperience();          // AddExperience(experiencePerLevel + 10)
    int32_t ExperienceFalloff(int32_t amount) const;
    void SetExperienceDebug(int32_t amount);

    // Level = floor(xp / perLevel) + 1; progress = the fractional part (32-bit float arithmetic).
    static int32_t LevelFor(int32_t experience, int32_t perLevel);
    static float LevelProgressFor(int32_t experience, int32_t perLevel);
    int32_t GetLevel() const { return LevelFor(currentExperience, experiencePerLevel); }
    double GetLevelProgress() const { return LevelProgressFor(currentExperience, experiencePerLevel); }

    // The linear remap: (value - from1) / (to1 - from1) * (to2 - from2) + from2.
    static float Remap(float value, float from1, float to1, float from2, float to2);

signals:
    void experienceChanged();
};

} // namespace gv
