// The memory model against values worked out by hand from its formulas and default weights.
#include "progress/memorymodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gv::MemoryModel;
constexpr std::int64_t day = 86400000;
constexpr std::int64_t t0 = 1'780'000'000'000; // some day in 2026

struct HistoryCase {
    std::string name;
    std::vector<MemoryModel::Review> history;
    double stability;
    double difficulty;
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class MemoryModelHistory : public testing::TestWithParam<HistoryCase> {};

TEST_P(MemoryModelHistory, ReplayGivesTheHandComputedState)
{
    const HistoryCase& c = GetParam();
    const auto state = MemoryModel().Replay(c.history);
    ASSERT_TRUE(state.has_value());
    EXPECT_NEAR(state->stability, c.stability, 1e-3);
    EXPECT_NEAR(state->difficulty, c.difficulty, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, MemoryModelHistory,
    testing::Values(
        // S0 = w2, D0 = w4 - e^(2 w5) + 1
        HistoryCase{"FirstRight", {{t0, true}}, 2.3065, 2.118104},
        // S0 = w0, D0 = w4
        HistoryCase{"FirstWrong", {{t0, false}}, 0.212, 6.4133},
        // recall after 3 days 0.88095; S = S(e^w8 (11-D) S^-w9 (e^(w10(1-R)) - 1) + 1)
        HistoryCase{"RightThenRightAfterThreeDays", {{t0, true}, {t0 + 3 * day, true}}, 13.826904, 2.111214},
        // a lapse after 10 more days: w11 D^-w12 ((S+1)^w13 - 1) e^(w14(1-R)), capped by S / e^(w17 w18)
        HistoryCase{"ThenWrongAfterTenDays", {{t0, true}, {t0 + 3 * day, true}, {t0 + 13 * day, false}}, 1.666141,
                    7.392238},
        // the same day again: S e^(w17 (G - 3 + w18)) S^-w19, never below S for a right answer
        HistoryCase{"ThenRightTheSameDay",
                    {{t0, true}, {t0 + 3 * day, true}, {t0 + 13 * day, false}, {t0 + 13 * day + 600000, true}},
                    1.692818, 7.380074}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return info.param.name; });

TEST(MemoryModel, RecallIsNinetyPercentAfterStabilityDays)
{
    const MemoryModel model;
    for (double s : {0.212, 1.0, 2.3065, 13.8, 400.0}) {
        EXPECT_NEAR(model.Retrievability(s, s), 0.9, 1e-9) << s;
        EXPECT_NEAR(model.DaysUntil(0.9, s), s, 1e-9) << s;
    }
    EXPECT_DOUBLE_EQ(model.Retrievability(0.0, 2.0), 1.0);
    EXPECT_GT(model.Retrievability(1.0, 2.0), model.Retrievability(5.0, 2.0));
}

TEST(MemoryModel, DueWhenRecallFallsBelowNinetyPercent)
{
    const MemoryModel model;
    const std::vector<MemoryModel::Review> history = {{t0, true}, {t0 + 3 * day, true}};
    const auto state = *model.Replay(history);
    const std::int64_t last = history.back().whenMs;
    const std::int64_t due = model.DueAtMs(state, last);
    EXPECT_NEAR(double(due - last) / day, 13.826904, 1e-3);
    EXPECT_GE(model.RecallAt(state, last, due - 60000), MemoryModel::dueBelow);
    EXPECT_LT(model.RecallAt(state, last, due + 60000), MemoryModel::dueBelow);
}

TEST(MemoryModel, ClockSetBackCountsAsTheSameDay)
{
    const MemoryModel model;
    // An answer "before" the previous one (the clock went back) is a same-day answer, not a
    // negative gap that would raise the chance of recall above 1.
    const auto back = *model.Replay(std::vector<MemoryModel::Review>{{t0, true}, {t0 - 2 * day, true}});
    const auto same = *model.Replay(std::vector<MemoryModel::Review>{{t0, true}, {t0 + 1000, true}});
    EXPECT_DOUBLE_EQ(back.stability, same.stability);
    EXPECT_DOUBLE_EQ(back.difficulty, same.difficulty);
    EXPECT_DOUBLE_EQ(model.RecallAt(back, t0, t0 - day), 1.0);
}

TEST(MemoryModel, StaysInsideItsBoundsOverLongHistories)
{
    const MemoryModel model;
    std::vector<MemoryModel::Review> lapses;
    std::vector<MemoryModel::Review> successes;
    for (int i = 0; i < 200; ++i) {
        lapses.push_back({t0 + i * 30 * day, false});
        successes.push_back({t0 + std::int64_t(i) * std::int64_t(i) * day, true});
    }
    const auto worst = *model.Replay(lapses);
    EXPECT_LE(worst.difficulty, 10.0);
    EXPECT_GE(worst.stability, MemoryModel::minStability);
    const auto best = *model.Replay(successes);
    EXPECT_GE(best.difficulty, 1.0);
    EXPECT_LE(best.stability, MemoryModel::maxStability);
    EXPECT_FALSE(model.Replay({}).has_value());
}

} // namespace
