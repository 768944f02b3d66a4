#pragma once
// The learner's statistics page of the profile: words learnt per day over the last 30 days, how
// well each gender goes and which article is chosen instead, the endings missed most with their
// rule, and today's words against the daily goal with the streak of days. Everything comes from
// the answer log; Refresh() reads it again (the profile calls it when the page opens).
//
//   ProgressPage { page: profile.progress }      // qrc:/Genuvo/progress/StatisticsPage.qml
#include "platform/gameobject.h"
#include "progress/progressfigures.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace gv {

class StatisticsManager;
class DatabaseManager;

class ProgressPage : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The statistics page belongs to the profile")
    // Each day: {label: "24.12.", weekday: "Do", count: int, today: bool}, the oldest first.
    Q_PROPERTY(QVariantList days READ Days NOTIFY changed)
    Q_PROPERTY(int maxPerDay READ MaxPerDay NOTIFY changed)
    Q_PROPERTY(int learntInMonth READ LearntInMonth NOTIFY changed)
    // Each gender: {genus: 0..2, article: "der", percent: 0..100 or -1, answers: int, missed: "3-mal die, 1-mal das"}.
    Q_PROPERTY(QVariantList genders READ Genders NOTIFY changed)
    Q_PROPERTY(QString mostMissed READ MostMissed NOTIFY changed)
    // Each ending: {ending: "-ung", rule: "Nomen auf -ung sind meist feminin: die", ruleGenus: int, wrong: int, answers: int}.
    Q_PROPERTY(QVariantList endings READ Endings NOTIFY changed)
    Q_PROPERTY(int todayWords READ TodayWords NOTIFY changed)
    Q_PROPERTY(int dailyGoal READ DailyGoal NOTIFY changed)
    Q_PROPERTY(int streakDays READ StreakDays NOTIFY changed)
    Q_PROPERTY(QString goalLine READ GoalLine NOTIFY changed)
    Q_PROPERTY(QString streakLine READ StreakLine NOTIFY changed)
    Q_PROPERTY(bool hasAnswers READ HasAnswers NOTIFY changed)

public:
    // The preference key of the daily goal (words a day) and its first-start value.
    static inline const QString dailyGoalKey = QStringLiteral("dailyGoal");
    static constexpr int defaultDailyGoal = 20;

    explicit ProgressPage(QObject* parent = nullptr, StatisticsManager* stats = nullptr, DatabaseManager* content = nullptr);

    Q_INVOKABLE void Refresh();
    // Only the figures of the menu's top bar (today's words, the goal, the streak): from the
    // answer log's rows of today and of the streak's days alone, without the answered words'
    // genders and endings, which read every answered word from the dictionary (a long log made
    // that a long pause after the menu's first frame). The other figures stay as they were until
    // the next Refresh.
    Q_INVOKABLE void RefreshGoal();

    const QVariantList& Days() const { return days_; }
    int MaxPerDay() const { return maxPerDay_; }
    int LearntInMonth() const { return learntInMonth_; }
    const QVariantList& Genders() const { return genders_; }
    const QString& MostMissed() const { return mostMissed_; }
    const QVariantList& Endings() const { return endings_; }
    int TodayWords() const { return figures_.todayWords; }
    int DailyGoal() const { return figures_.dailyGoal; }
    int StreakDays() const { return figures_.streakDays; }
    QString GoalLine() const;
    QString StreakLine() const;
    bool HasAnswers() const { return hasAnswers_; }
    const ProgressFigures& Figures() const { return figures_; }

    // The daily goal as stored (at least 1, default 20).
    static int StoredDailyGoal();

signals:
    void changed();

private:
    StatisticsManager* stats_;
    DatabaseManager* content_;
    ProgressFigures figures_;
    QVariantList days_;
    QVariantList genders_;
    QVariantList endings_;
    QString mostMissed_;
    int maxPerDay_ = 0;
    int learntInMonth_ = 0;
    bool hasAnswers_ = false;
};

} // namespace gv
