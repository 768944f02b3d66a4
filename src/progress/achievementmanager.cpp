/*
 * Measures the learner's progress and finds the threshold band it falls in. The measures come from
 * the statistics, the experience store and the preferences, through accessors that fall back to
 * the single instances. BeforeGameSetAll must run before a round, because the AfterGameCheck
 * methods compare against the values it keeps; Changed turns both values into bands with
 * FindRange. Gold crowns come from the crowns field, which is only as fresh as the last
 * UpdateCrownStats.
 */
#include "progress/achievementmanager.h"

#include "content/datacontroller.h"
#include "progress/statisticsexperiencehelper.h"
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

void AchievementManager::SetCollaborators(StatisticsManager* statistics, StatisticsExperienceHelper* experience,
                                          PlayerPrefsService* prefs)
{
    statistics_ = statistics;
    experience_ = experience;
    prefs_ = prefs;
    FollowStatistics();
}

StatisticsManager* AchievementManager::Stats() const
{
    return statistics_ ? statistics_ : StatisticsManager::Instance();
}

StatisticsExperienceHelper* AchievementManager::Experience() const
{
    return experience_ ? experience_ : StatisticsExperienceHelper::Instance();
}

PlayerPrefsService* AchievementManager::Prefs() const
{
    return prefs_ ? prefs_ : PlayerPrefsService::Instance();
}

void AchievementManager::Start()
{
    DontDestroyOnLoad();
    FollowStatistics();
}

// Called from the constructor, SetCollaborators and Start, since the statistics store may turn up
// at any of these points. Qt::UniqueConnection keeps repeated calls from connecting the same store
// twice, which would run UpdateCrownStats twice per request.
void AchievementManager::FollowStatistics()
{
    if (StatisticsManager* stats = Stats()) {
        connect(stats, &StatisticsManager::crownStatsReconcileRequested, this,
                &AchievementManager::UpdateCrownStats, Qt::UniqueConnection);
    }
}

void AchievementManager::UpdateCrownStats()
{
    StatisticsLessonCrowns sums;
    if (StatisticsManager* stats = Stats())
        sums = stats->StatsGetCrownsForAllLessons();

    PlayerPrefsService* prefs = Prefs();
    if (!prefs) {
        crowns = sums;
        return;
    }

    // With 3 gold crowns in the statistics and a counter of 5, the total stays 5; with 7 in the
    // statistics, both total and counter become 7.
    crowns.bronze = std::max(sums.bronze, prefs->GetBronzeCrownsRecieved());
    crowns.silver = std::max(sums.silver, prefs->GetSilverCrownsRecieved());
    crowns.gold = std::max(sums.gold, prefs->GetGoldCrownsRecieved());

    prefs->SetBronzeCrownsRecieved(crowns.bronze);
    prefs->SetSilverCrownsRecieved(crowns.silver);
    prefs->SetGoldCrownsRecieved(crowns.gold);
}

int AchievementManager::GetLevel() const
{
    const StatisticsExperienceHelper* xp = Experience();
    if (!xp)
        return 1;
    return StatisticsExperienceHelper::LevelFor(xp->GetCurrentExperience(), xp->GetExperiencePerLevel());
}

int AchievementManager::FindRange(int value, const QList<int>& range)
{
    if (range.isEmpty() || value < range.first())
        return -1;
    // Only the first eight thresholds count. The loop stops one short because it looks at range[i
    // + 1]; a value that matches no pair is at or above the last threshold. In crownRange, 7 gives
    // band 1 (5 <= 7 < 10) and 600 gives band 7.
    const int last = int(std::min<qsizetype>(range.size(), 8)) - 1;
    for (int i = 0; i < last; ++i) {
        if (range[i] <= value && value < range[i + 1])
            return i;
    }
    return last;
}

void AchievementManager::BeforeGameSetAll()
{
    levelsBeforeGame = GetLevel();
    // Takes the cached total, so UpdateCrownStats must have run before the round for it to be
    // current.
    crownsBeforeGame = crowns.gold;
    StatisticsManager* stats = Stats();
    lessonsBeforeGame = stats ? stats->GetTotalGamesPlayed() : 0;
    PlayerPrefsService* prefs = Prefs();
    wordsBeforeGame = prefs ? prefs->GetWordsLearnt() : 0;
}

// Gold crowns going from 4 to 12 move from band 0 to band 2, and 2 is returned; 5 to 9 stays in
// band 1 and gives -1.
int AchievementManager::Changed(int before, int now, const QList<int>& range)
{
    const int bandBefore = FindRange(before, range);
    const int bandNow = FindRange(now, range);
    return bandNow != bandBefore ? bandNow : -1;
}

int AchievementManager::AfterGameCheckLevel() { return Changed(levelsBeforeGame, GetLevel(), levelRange); }

int AchievementManager::AfterGameCheckCrowns()
{
    UpdateCrownStats();
    return Changed(crownsBeforeGame, crowns.gold, crownRange);
}

int AchievementManager::AfterGameCheckLessons()
{
    const DataController* data = DataController::Instance();
    return AfterGameCheckLessons(data ? data->previousRoundResult : -1);
}

int AchievementManager::AfterGameCheckLessons(int roundGrade)
{
    // Adds the round to the count taken before it instead of reading the store again, so it makes
    // no difference whether the round has been recorded yet. From 4 rounds, grade 1 gives 5 and
    // band 1; grade -1 stays at 4 and gives -1.
    const bool crowned = roundGrade >= 0 && roundGrade <= 2;
    return Changed(lessonsBeforeGame, lessonsBeforeGame + (crowned ? 1 : 0), lessonRange);
}

int AchievementManager::AfterGameCheckWords()
{
    PlayerPrefsService* prefs = Prefs();
    return Changed(wordsBeforeGame, prefs ? prefs->GetWordsLearnt() : wordsBeforeGame, wordRange);
}

QString AchievementManager::GetAchievementText(int myType, int value)
{
    const QString v = QString::number(value);
    switch (myType) {
    case AchievementType::none:
        return QStringLiteral("None");
    case AchievementType::level:
        return QStringLiteral("Level ") + v + QStringLiteral(" erreicht");
    // One of a kind reads in the singular ("1 Runde gespielt", not "1 Runden gespielt").
    case AchievementType::crowns:
        return v + (value == 1 ? QStringLiteral(" Goldkrone erhalten") : QStringLiteral(" Goldkronen erhalten"));
    case AchievementType::lessons:
        return v + (value == 1 ? QStringLiteral(" Runde gespielt") : QStringLiteral(" Runden gespielt"));
    case AchievementType::words:
        return v + (value == 1 ? QStringLiteral(" Wort gelernt") : QStringLiteral(" Wörter gelernt"));
    default:
        return QStringLiteral("default");
    }
}

const QList<int>& AchievementManager::RangeFor(int myType) const
{
    static const QList<int> empty;
    switch (myType) {
    case AchievementType::level:
        return levelRange;
    case AchievementType::crowns:
        return crownRange;
    case AchievementType::lessons:
        return lessonRange;
    case AchievementType::words:
        return wordRange;
    default:
        return empty;
    }
}

int AchievementManager::CurrentMeasure(int myType)
{
    switch (myType) {
    case AchievementType::level:
        return GetLevel();
    case AchievementType::crowns:
        return crowns.gold;
    case AchievementType::lessons: {
        StatisticsManager* stats = Stats();
        return stats ? stats->GetTotalGamesPlayed() : 0;
    }
    case AchievementType::words: {
        PlayerPrefsService* prefs = Prefs();
        return prefs ? prefs->GetWordsLearnt() : 0;
    }
    default:
        return 0;
    }
}

int AchievementManager::BonusFor(int band) const
{
    // The -1 of the AfterGameCheck methods lands here and earns 0, so their result can be passed
    // in as it is.
    if (band < 0 || band >= achievementBonusXP.size())
        return 0;
    return achievementBonusXP[band];
}

} // namespace gv
