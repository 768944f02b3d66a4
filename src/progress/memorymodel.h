#pragma once
// How well a learner remembers a word, from the history of their answers.
//
// The model is the free spaced-repetition scheduler FSRS (version 6) with its published default
// weights: each word has a stability S (days until the chance of recall falls to 90 %) and a
// difficulty D (1 to 10). Every answer updates both; between answers the chance of recall decays
// along a power curve. A right answer counts as the rating "good", a wrong one as "again".
//
//   gv::MemoryModel model;
//   std::vector<gv::MemoryModel::Review> history = {{t0, true}, {t1, false}, {t2, true}};
//   auto state = model.Replay(history);                    // state after the last answer
//   double recall = model.RecallAt(*state, history.back().whenMs, nowMs);
//   bool due = recall < gv::MemoryModel::dueBelow;
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace gv {

class MemoryModel {
public:
    enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

    struct State {
        double stability = 0.0;  // days
        double difficulty = 0.0; // 1..10
    };

    struct Review {
        std::int64_t whenMs = 0; // milliseconds since the epoch
        bool right = false;
    };

    using Weights = std::array<double, 21>;
    static const Weights defaultWeights;
    // A word is due for repetition when its chance of recall falls below this.
    static constexpr double dueBelow = 0.9;
    static constexpr double minStability = 0.001;
    static constexpr double maxStability = 36500.0;

    explicit MemoryModel(const Weights& weights = defaultWeights);

    // Chance of recall after `elapsedDays` (negative counts as 0) for a word of this stability.
    double Retrievability(double elapsedDays, double stability) const;
    // Days after an answer until the chance of recall falls to `retention` (0 < retention < 1).
    double DaysUntil(double retention, double stability) const;

    State Initial(Rating rating) const;
    // The state after an answer given `elapsedDays` after the previous one. Answers on the same
    // day (under one day apart, or a clock set back) use the short-term update.
    State Next(const State& state, double elapsedDays, Rating rating) const;

    // Replays a word's answers in the order given (oldest first); nothing for an empty history.
    std::optional<State> Replay(std::span<const Review> history) const;
    // The chance of recall at `nowMs` of a word last answered at `lastMs`.
    double RecallAt(const State& state, std::int64_t lastMs, std::int64_t nowMs) const;
    // When the chance of recall of a word last answered at `lastMs` falls below dueBelow.
    std::int64_t DueAtMs(const State& state, std::int64_t lastMs) const;

    static double DaysBetween(std::int64_t fromMs, std::int64_t toMs);

private:
    double InitialDifficulty(Rating rating) const;
    double NextDifficulty(double difficulty, Rating rating) const;
    double RecallStability(const State& state, double recall, Rating rating) const;
    double ForgetStability(const State& state, double recall) const;
    double ShortTermStability(double stability, Rating rating) const;

    Weights w_;
    double decay_;
    double factor_;
};

} // namespace gv
