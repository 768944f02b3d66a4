/*
 * Keeps the running experience total beside the stored one: a gain is sent to StatisticsManager
 * and then added to currentExperience, followed by experienceChanged. InitExperience loads the
 * stored total and so replaces whatever was in memory. Without a StatisticsManager instance the
 * gains still count, but only in memory.
 */
#include "statisticsexperiencehelper.h"

#include "progress/statisticsmanager.h"

#include <algorithm>
#include <cmath>

namespace gv {

StatisticsExperienceHelper::StatisticsExperienceHelper(QObject* parent) : GameObject(parent) {}
StatisticsExperienceHelper::~StatisticsExperienceHelper() = default;

void StatisticsExperienceHelper::InitExperience()
{
    if (auto* stats = StatisticsManager::Instance())
        currentExperience = stats->StatsExperienceQuery();
    emit experienceChanged();
}

void StatisticsExperienceHelper::AddExperience(int32_t amount)
{
    if (auto* stats = StatisticsManager::Instance())
        stats->StatsLessonAddXP(amount);
    // The in-memory total follows even when the write failed (it was logged there).
    currentExperience += amount;
    emit experienceChanged();
}

void StatisticsExperienceHelper::AddCrownExperience(int32_t quality)
{
    if (quality < 0 || quality >= crownRewardAmounts.size())
        return; // no crown, nothing to add
    // The falloff is taken from the total before this gain, so the reward cannot lower its own
    // worth.
    const int32_t gain = ExperienceFalloff(crownRewardAmounts[quality]);
    if (auto* stats = StatisticsManager::Instance())
        stats->StatsLessonAddXP(gain);
    currentExperience += gain;
    emit experienceChanged();
}

void StatisticsExperienceHelper::AddTutorialExperience() { AddExperience(experiencePerLevel + 10); }

float StatisticsExperienceHelper::Remap(float value, float from1, float to1, float from2, float to2)
{
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

int32_t StatisticsExperienceHelper::ExperienceFalloff(int32_t amount) const
{
    // Full worth up to 5 levels' worth of points, half from 25 on, linear in between.
    const float perLevel = experiencePerLevel > 0 ? float(experiencePerLevel) : 1.0f;
    const float r = float(currentExperience) / perLevel;
    // With 100 points per level, a total of 1500 gives r = 15 and t = 0.5, so a reward of 25
    // becomes 18.75 and is rounded to 19. From 2500 on it is 12.5, which rounds to the even 12.
    const float c = std::clamp(r, 5.0f, 25.0f);
    const float t = Remap(c, 5.0f, 25.0f, 0.0f, 1.0f);
    const float a = float(amount);
    const float v = a + (a * 0.5f - a) * t;
    // Nearest integer, halves to the even one.
    return int32_t(std::nearbyint(v));
}

void StatisticsExperienceHelper::SetExperienceDebug(int32_t amount)
{
    if (auto* stats = StatisticsManager::Instance())
        stats->StatsLessonSetXP(amount);
    currentExperience = amount;
    emit experienceChanged();
}

int32_t StatisticsExperienceHelper::LevelFor(int32_t experience, int32_t perLevel)
{
    if (perLevel <= 0)
        return 1;
    // 250 points at 100 per level give 2.5, so level 3, with LevelProgressFor returning 0.5.
    const float r = float(experience) / float(perLevel);
    return int32_t(std::floor(r)) + 1;
}

float StatisticsExperienceHelper::LevelProgressFor(int32_t experience, int32_t perLevel)
{
    if (perLevel <= 0)
        return 0.0f;
    const float r = float(experience) / float(perLevel);
    return r - std::floor(r);
}

} // namespace gv
