/*
 * Turns the answer log into the numbers of the statistics page. One pass over the answers in time
 * order keeps a running score per word, collects the words answered right on each local day, and
 * tallies genders, mix-ups and endings; ranking the endings and walking the streak back follow
 * once the pass is complete. A lighter second function gets today's words and the streak through a
 * query callback, one day at a time.
 */
#include "progress/progressfigures.h"

#include "platform/clock.h"
#include "records/genderrules.h"
#include "records/article.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace gv {

namespace {

const char* const kGenders[3] = {"maskulin", "feminin", "neutral"};

QString ArticleWord(int genus) { return ArticleHandler::Lookup(genus, false).article; }

QDate LocalDate(std::int64_t ms, const QTimeZone& zone)
{
    return QDateTime::fromMSecsSinceEpoch(ms, zone).date();
}

} // namespace

QString ProgressFigures::MostMissed() const
{
    int best = 0;
    int right = -1;
    int chosen = -1;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The diagonal is left out, and the strict comparison keeps the first pair on a tie:
            // with confusion[0][1] and confusion[2][0] both 4, the result is "die statt der".
            if (r != c && confusion[r][c] > best) {
                best = confusion[r][c];
                right = r;
                chosen = c;
            }
        }
    }
    if (best == 0)
        return {};
    return ArticleWord(chosen) + QStringLiteral(" statt ") + ArticleWord(right);
}

int ProgressFigures::AccuracyPercent(int genus) const
{
    if (genus < 0 || genus > 2 || answersPerGenus[genus] == 0)
        return -1;
    return int(std::lround(100.0 * rightPerGenus[genus] / answersPerGenus[genus]));
}

ProgressFigures ComputeProgressFigures(const std::vector<AnswerRecord>& log, const QHash<int32_t, FigureWord>& words,
                                       const QDateTime& now, int dailyGoal)
{
    ProgressFigures f;
    // A goal of 0 would be met by days without answers, and the streak loop below would never end.
    f.dailyGoal = std::max(1, dailyGoal);
    const QTimeZone zone = now.timeZone();
    const QDate today = now.date();
    for (int i = 29; i >= 0; --i)
        f.learntPerDay.append({today.addDays(-i), 0});

    std::vector<AnswerRecord> ordered = log;
    // Scores depend on the order of answers; the stable sort leaves answers with the same time in
    // log order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const AnswerRecord& a, const AnswerRecord& b) { return a.atMs < b.atMs; });

    QHash<int32_t, int> score;
    QSet<int32_t> learnt;
    QHash<QDate, QSet<int32_t>> rightWordsPerDay;
    QHash<QString, ProgressFigures::Ending> endings;
    for (const AnswerRecord& a : ordered) {
        const QDate day = LocalDate(a.atMs, zone);
        // A new word starts at 0. Wrong, right, right gives -1, 0, 1, so it is learnt on the day
        // of the third answer; the learnt set stops it from counting again after a later fall and
        // rise.
        int& s = score[a.wordId];
        s += a.right ? 1 : -1;
        if (s > 0 && !learnt.contains(a.wordId)) {
            learnt.insert(a.wordId);
            const qint64 back = day.daysTo(today);
            if (back >= 0 && back < 30)
                ++f.learntPerDay[int(29 - back)].count;
        }
        // Stands before the lookup below, so words without a known gender still count toward the
        // goal and the streak.
        if (a.right)
            rightWordsPerDay[day].insert(a.wordId);

        const auto word = words.constFind(a.wordId);
        if (word == words.constEnd() || word->genus < 0 || word->genus > 2)
            continue;
        const int g = word->genus;
        ++f.answersPerGenus[g];
        // A wrong answer whose chosen value is outside 0..2 or equals the right gender still
        // lowers accuracy but enters no mix-up cell.
        if (a.right)
            ++f.rightPerGenus[g];
        else if (a.chosen >= 0 && a.chosen <= 2 && a.chosen != g)
            ++f.confusion[g][a.chosen];
        if (const auto hint = GenderRuleHintFor(word->lemma, g)) {
            ProgressFigures::Ending& e = endings[hint->ending];
            e.ending = hint->ending;
            e.ruleGenus = hint->ruleGenus;
            ++e.answers;
            if (!a.right)
                ++e.wrong;
        }
    }

    for (auto it = endings.cbegin(); it != endings.cend(); ++it) {
        if (it->wrong == 0)
            continue;
        ProgressFigures::Ending e = *it;
        e.rule = QStringLiteral("Nomen auf -") + e.ending + QStringLiteral(" sind meist ") +
                 QString::fromLatin1(kGenders[e.ruleGenus]) + QStringLiteral(": ") + ArticleWord(e.ruleGenus);
        f.confusingEndings.append(e);
    }
    // Ties are settled by the ending's text, since the hash yields its entries in no fixed order
    // and the cut to five must not vary.
    std::sort(f.confusingEndings.begin(), f.confusingEndings.end(), [](const auto& a, const auto& b) {
        return a.wrong != b.wrong ? a.wrong > b.wrong : a.ending < b.ending;
    });
    if (f.confusingEndings.size() > 5)
        f.confusingEndings.resize(5);

    f.todayWords = int(rightWordsPerDay.value(today).size());
    // The streak: today when reached, then every day before it in a row.
    QDate day = f.todayWords >= f.dailyGoal ? today : today.addDays(-1);
    // With a goal of 20, 5 words today, 22 yesterday, 20 the day before and 19 before that, the
    // streak is 2.
    while (rightWordsPerDay.value(day).size() >= f.dailyGoal) {
        ++f.streakDays;
        day = day.addDays(-1);
    }
    return f;
}

GoalFigures ComputeGoalFigures(const RightWordsBetween& rightWordsBetween, const QDateTime& now, int dailyGoal)
{
    GoalFigures f;
    f.dailyGoal = std::max(1, dailyGoal);
    const QTimeZone zone = now.timeZone();
    // The distinct words of a day, or with a limit as many as it takes to reach it.
    auto wordsOn = [&](QDate day, int limit) {
        // The set counts a word once even when it appears in two spans of the day. The limit
        // applies to each span, so the union may exceed it; streak days are only compared with the
        // goal.
        QSet<int32_t> words;
        for (const Days::Span& span : Days::UtcSpans(day, zone)) {
            for (const int32_t word : rightWordsBetween(span.fromMs, span.toMs, limit))
                words.insert(word);
        }
        return int(words.size());
    };
    const QDate today = now.date();
    f.todayWords = wordsOn(today, 0);
    // The streak as the full figures count it: today when reached, then every day before it in a row.
    QDate day = f.todayWords >= f.dailyGoal ? today : today.addDays(-1);
    for (int words = day == today ? f.todayWords : wordsOn(day, f.dailyGoal); words >= f.dailyGoal;
         words = wordsOn(day, f.dailyGoal)) {
        ++f.streakDays;
        day = day.addDays(-1);
    }
    return f;
}

} // namespace gv
