#pragma once
// AchievementManager: the learner's achievements, derived from the statistics, the experience
// total and the crown counters of the preferences. This part holds the crown totals and their
// reconciliation.
//
//   AchievementManager::Instance()->UpdateCrownStats();   // after the statistics are ready and
//                                                         // each time the menu screen has loaded
#include "platform/gameobject.h"
#include "records/statisticsrecords.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace gv {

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

    // crowns = the crown sums over all lessons of the statistics, each raised to at least the
    // preference counter of that crown; the counters are then set to these totals. The totals
    // never drop (a deleted own lesson takes its statistics row, not the crowns it earned).
    void UpdateCrownStats();

    // The learner's crown totals after the last reconciliation.
    StatisticsLessonCrowns crowns;

protected:
    void Start() override;

private:
    void FollowStatistics();
};

} // namespace gv
