/*
 * Shapes the computed figures into the lists and German lines that the statistics page binds to.
 * Refresh reads the whole log, looks up the answered words and rebuilds every list, while
 * RefreshGoal replaces only the goal figures; both end with the one signal that all properties
 * share. The line methods build their text on each call from the stored figures, so they follow
 * whichever refresh ran last.
 */
#include "progress/progresspage.h"

#include "content/databasemanager.h"
#include "platform/clock.h"
#include "platform/preferencestore.h"
#include "progress/statisticsmanager.h"
#include "records/article.h"

#include <QLocale>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace gv {

namespace {
QString ArticleWord(int genus) { return ArticleHandler::Lookup(genus, false).article; }
}

// Either pointer may be null; each refresh then asks for the shared instance anew instead of
// keeping it.
ProgressPage::ProgressPage(QObject* parent, StatisticsManager* stats, DatabaseManager* content)
    : GameObject(parent), stats_(stats), content_(content)
{
}

int ProgressPage::StoredDailyGoal()
{
    return std::max(1, PreferenceStore::Get().GetInt(dailyGoalKey, defaultDailyGoal));
}

void ProgressPage::Refresh()
{
    StatisticsManager* stats = stats_ ? stats_ : StatisticsManager::Instance();
    DatabaseManager* content = content_ ? content_ : DatabaseManager::Instance();
    const std::vector<AnswerRecord> log = stats ? stats->StatsAnswerLogReadAll() : std::vector<AnswerRecord>{};

    QHash<int32_t, FigureWord> words;
    if (content && !log.empty()) {
        // Each id goes into the query once however often the word was answered: answers to words
        // 7, 3, 7 ask for 7 and 3.
        QSet<int32_t> seen;
        QList<int32_t> ids;
        for (const AnswerRecord& a : log) {
            if (!seen.contains(a.wordId)) {
                seen.insert(a.wordId);
                ids.append(a.wordId);
            }
        }
        for (const Word& w : content->GetWordFromIndex(ids))
            words.insert(w.index, FigureWord{w.lemma, w.genus});
    }

    // Taken once for both the figures and the today flag below, so that midnight passing between
    // them cannot mark the wrong day.
    const QDateTime now = Clock::Get().LocalNow();
    figures_ = ComputeProgressFigures(log, words, now, StoredDailyGoal());
    hasAnswers_ = !log.empty();

    static const char* const weekdays[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    days_.clear();
    maxPerDay_ = 0;
    learntInMonth_ = 0;
    for (const ProgressFigures::Day& d : figures_.learntPerDay) {
        QVariantMap day;
        day.insert(QStringLiteral("label"), d.date.toString(QStringLiteral("d.M.")));
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the shift by one.
        day.insert(QStringLiteral("weekday"), QString::fromLatin1(weekdays[d.date.dayOfWeek() - 1]));
        day.insert(QStringLiteral("count"), d.count);
        day.insert(QStringLiteral("today"), d.date == now.date());
        days_.append(day);
        // Stays 0 when no word was learnt in the 30 days, so code scaling by it must handle 0.
        maxPerDay_ = std::max(maxPerDay_, d.count);
        learntInMonth_ += d.count;
    }

    genders_.clear();
    for (int g = 0; g < 3; ++g) {
        QStringList missed;
        for (int c = 0; c < 3; ++c) {
            // Zero cells are skipped, so a gender without mix-ups gets an empty text.
            if (c != g && figures_.confusion[g][c] > 0)
                missed << QStringLiteral("%1-mal %2").arg(figures_.confusion[g][c]).arg(ArticleWord(c));
        }
        QVariantMap gender;
        gender.insert(QStringLiteral("genus"), g);
        gender.insert(QStringLiteral("article"), ArticleWord(g));
        gender.insert(QStringLiteral("percent"), figures_.AccuracyPercent(g));
        gender.insert(QStringLiteral("answers"), figures_.answersPerGenus[g]);
        gender.insert(QStringLiteral("missed"), missed.join(QStringLiteral(", ")));
        genders_.append(gender);
    }

    const QString most = figures_.MostMissed();
    mostMissed_ = most.isEmpty() ? QString() : QStringLiteral("Am häufigsten verwechselt: ") + most;

    endings_.clear();
    for (const ProgressFigures::Ending& e : figures_.confusingEndings) {
        QVariantMap ending;
        ending.insert(QStringLiteral("ending"), QStringLiteral("-") + e.ending);
        ending.insert(QStringLiteral("rule"), e.rule);
        ending.insert(QStringLiteral("ruleGenus"), e.ruleGenus);
        ending.insert(QStringLiteral("wrong"), e.wrong);
        ending.insert(QStringLiteral("answers"), e.answers);
        endings_.append(ending);
    }
    emit changed();
}

void ProgressPage::RefreshGoal()
{
    StatisticsManager* stats = stats_ ? stats_ : StatisticsManager::Instance();
    GoalFigures f;
    f.dailyGoal = StoredDailyGoal();
    bool hasAnswers = false;
    // Without a statistics manager the page shows 0 words, the stored goal and no streak.
    if (stats)
        f = stats->StatsAnswerLogGoalFigures(Clock::Get().LocalNow(), f.dailyGoal, &hasAnswers);
    // Copied field by field because figures_ also holds the results of the last full refresh,
    // which assigning a new object would wipe.
    figures_.todayWords = f.todayWords;
    figures_.dailyGoal = f.dailyGoal;
    figures_.streakDays = f.streakDays;
    hasAnswers_ = hasAnswers;
    emit changed();
}

QString ProgressPage::GoalLine() const
{
    const int goal = figures_.dailyGoal;
    // Going past the goal keeps the reached text: 23 words with a goal of 20 give "Tagesziel
    // erreicht: 23 von 20 Wörtern".
    if (figures_.todayWords >= goal)
        return QStringLiteral("Tagesziel erreicht: %1 von %2 Wörtern").arg(figures_.todayWords).arg(goal);
    return QStringLiteral("Heute %1 von %2 Wörtern").arg(figures_.todayWords).arg(goal);
}

QString ProgressPage::StreakLine() const
{
    if (figures_.streakDays == 0)
        return QStringLiteral("Noch keine Serie");
    // One day needs its own text because the German noun changes from Tag to Tage.
    if (figures_.streakDays == 1)
        return QStringLiteral("1 Tag in Folge");
    return QStringLiteral("%1 Tage in Folge").arg(figures_.streakDays);
}

} // namespace gv
