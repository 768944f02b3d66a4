// Which words are due: the least remembered first, at most twenty, and the line the lesson shows.
#include "progress/repetition.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using gv::AnsweredWord;
constexpr std::int64_t hour = 3600000;
constexpr std::int64_t day = 24 * hour;
const QTimeZone berlin("Europe/Berlin");
const std::int64_t t0 = QDateTime(QDate(2026, 12, 1), QTime(9, 0), berlin).toMSecsSinceEpoch();

TEST(Repetition, DueWordsComeLeastRememberedFirst)
{
    // Word 1: right once (stability 2.3 days); word 2: wrong once (0.2 days); word 3: right twice,
    // three days apart (13.8 days); word 4: answered in the future of a clock set back.
    const std::vector<AnsweredWord> answers = {
        {3, t0 + 3 * day, true}, {1, t0, true}, {2, t0, false}, {3, t0, true}, {4, t0 + 10 * day, true},
    };
    const auto plan = gv::PlanRepetition(answers, t0 + 5 * day);
    EXPECT_EQ(plan.due, (QList<int32_t>{2, 1}));
    EXPECT_EQ(plan.dueCount, 2);
    EXPECT_EQ(plan.nextDueMs, 0);

    // A day after the start only the wrong word is due; the right one falls due 2.3065 days after it.
    const auto early = gv::PlanRepetition(answers, t0 + day);
    EXPECT_EQ(early.due, QList<int32_t>{2});
}

TEST(Repetition, NothingDueSaysWhenTheNextWordIs)
{
    const std::vector<AnsweredWord> answers = {{1, t0, true}, {1, t0 + 3 * day, true}};
    const auto plan = gv::PlanRepetition(answers, t0 + 3 * day + hour);
    EXPECT_TRUE(plan.due.isEmpty());
    // 13.8269 days after the second answer.
    EXPECT_NEAR(double(plan.nextDueMs - (t0 + 3 * day)) / day, 13.826904, 1e-3);

    const auto now = [](std::int64_t ms) { return QDateTime::fromMSecsSinceEpoch(ms, berlin); };
    struct Line {
        gv::RepetitionPlan plan;
        std::int64_t now;
        const char* text;
    };
    const gv::RepetitionPlan later{{}, 0, t0 + 9 * hour + 30 * 60000};   // 18:30 the same day
    const gv::RepetitionPlan tomorrow{{}, 0, t0 + day + 5 * 60000};     // 9:05 the next day
    const gv::RepetitionPlan newYear{{}, 0, QDateTime(QDate(2027, 1, 3), QTime(9, 5), berlin).toMSecsSinceEpoch()};
    const std::vector<Line> lines = {
        {later, t0, "Nächstes Wort fällig: heute, 18:30"},
        {tomorrow, t0, "Nächstes Wort fällig: morgen, 9:05"},
        {newYear, t0, "Nächstes Wort fällig: am 3.1., 9:05"},
        {gv::RepetitionPlan{{7}, 1, 0}, t0, "1 Wort fällig"},
        {gv::RepetitionPlan{{7, 8}, 12, 0}, t0, "12 Wörter fällig"},
        {gv::RepetitionPlan{}, t0, "Noch keine Wörter zum Wiederholen"},
    };
    for (const Line& l : lines)
        EXPECT_EQ(gv::RepetitionSummary(l.plan, now(l.now)), QString::fromUtf8(l.text));
}

TEST(Repetition, AtMostTwentyOfManyDueWords)
{
    std::vector<AnsweredWord> answers;
    for (int32_t w = 0; w < 50; ++w)
        answers.push_back({w, t0 + w * hour, w % 2 == 0});
    answers.push_back({-1, t0, false}); // no word: ignored
    const auto plan = gv::PlanRepetition(answers, t0 + 30 * day);
    EXPECT_EQ(plan.dueCount, 50);
    ASSERT_EQ(plan.due.size(), gv::repetitionMaxWords);
    // The wrong ones (odd ids) are remembered worst; among them the oldest answer first.
    EXPECT_EQ(plan.due.first(), 1);
    for (int32_t w : plan.due)
        EXPECT_EQ(w % 2, 1) << w;
    EXPECT_TRUE(gv::PlanRepetition({}, t0).due.isEmpty());
}

} // namespace
