#include "progress/achievementmanager.h"

#include "progress/statisticsmanager.h"
#include "settings/playerprefsservice.h"

#include <algorithm>

namespace gv {

AchievementManager::AchievementManager(QObject* parent)
    : GameObject(parent)
{
    DontDestroyOnLoad();
    FollowStatistics();
}

AchievementManager::~AchievementManager() = default;

void AchievementManager::Start()
{
    DontDestroyOnLoad();
    FollowStatistics();
}

void AchievementManager::FollowStatistics()
{
    if (StatisticsManager* stats = StatisticsManager::Instance()) {
        connect(stats, &StatisticsManager::crownStatsReconcileRequested, this,
                &AchievementManager::UpdateCrownStats, Qt::UniqueConnection);
    }
}

void AchievementManager::UpdateCrownStats()
{
    StatisticsLessonCrowns sums;
    if (StatisticsManager* stats = StatisticsManager::Instance())
        sums = stats->StatsGetCrownsForAllLessons();

    PlayerPrefsService* prefs = PlayerPrefsService::Instance();
    if (!prefs) {
        crowns = sums;
        return;
    }

    crowns.bronze = std::max(sums.bronze, prefs->GetBronzeCrownsRecieved());
    crowns.silver = std::max(sums.silver, prefs->GetSilverCrownsRecieved());
    crowns.gold = std::max(sums.gold, prefs->GetGoldCrownsRecieved());

    prefs->SetBronzeCrownsRecieved(crowns.bronze);
    prefs->SetSilverCrownsRecieved(crowns.silver);
    prefs->SetGoldCrownsRecieved(crowns.gold);
}

} // namespace gv
