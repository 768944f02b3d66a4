/*
 * Folds a learner's answers into a small state, stability and difficulty, and turns that state
 * into a chance of recall or a due time. Replay seeds the state with Initial and passes it through
 * Next for each later answer; Next chooses the same-day, lapse or recall formula and clamps both
 * numbers. Retrievability and DaysUntil run the same forgetting curve in opposite directions,
 * sharing decay_ and factor_ from the constructor. The model remembers no word itself: callers
 * hold the State and the time of the last answer.
 */
#include "progress/memorymodel.h"

#include <algorithm>
#include <cmath>

namespace gv {

namespace {

constexpr double msPerDay = 86400000.0;

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

int Grade(MemoryModel::Rating rating) { return static_cast<int>(rating); }

} // namespace

// The published default weights of FSRS-6 (w0..w20; w20 is the decay of the forgetting curve).
const MemoryModel::Weights MemoryModel::defaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};

MemoryModel::MemoryModel(const Weights& weights)
    : w_(weights),
      decay_(weights[20]),
      // Chosen so that the chance of recall is exactly 90 % after `stability` days.
      factor_(std::pow(0.9, -1.0 / weights[20]) - 1.0)
{
}

double MemoryModel::Retrievability(double elapsedDays, double stability) const
{
    const double t = std::max(0.0, elapsedDays);
    // A default-made State has stability 0, which would divide by zero here without the lower
    // bound.
    const double s = std::max(stability, minStability);
    return std::pow(1.0 + factor_ * t / s, -decay_);
}

double MemoryModel::DaysUntil(double retention, double stability) const
{
    // Keeps r off both ends: at 0 the negative power below would be infinite.
    const double r = Clamp(retention, 1e-6, 1.0 - 1e-9);
    return std::max(stability, minStability) / factor_ * (std::pow(r, -1.0 / decay_) - 1.0);
}

double MemoryModel::InitialDifficulty(Rating rating) const
{
    // With the default weights Again gives 6.4133 and Easy about -4.77. The result is left
    // unclamped: Initial limits it to 1..10, while NextDifficulty uses the raw value as its
    // reversion target.
    return w_[4] - std::exp(w_[5] * (Grade(rating) - 1)) + 1.0;
}

MemoryModel::State MemoryModel::Initial(Rating rating) const
{
    return {Clamp(w_[Grade(rating) - 1], minStability, maxStability), Clamp(InitialDifficulty(rating), 1.0, 10.0)};
}

double MemoryModel::NextDifficulty(double difficulty, Rating rating) const
{
    // Good leaves delta at 0, Again raises it and Easy lowers it. With default weights, difficulty
    // 5 and Again give delta 6.04, damped 8.36 and, after reversion, about 8.34.
    const double delta = -w_[6] * (Grade(rating) - 3);
    // Linear damping: the closer to 10, the smaller the step up.
    const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    // Mean reversion towards the difficulty of a first "easy".
    const double reverted = w_[7] * InitialDifficulty(Rating::Easy) + (1.0 - w_[7]) * damped;
    return Clamp(reverted, 1.0, 10.0);
}

double MemoryModel::RecallStability(const State& state, double recall, Rating rating) const
{
    const double hardPenalty = rating == Rating::Hard ? w_[15] : 1.0;
    const double easyBonus = rating == Rating::Easy ? w_[16] : 1.0;
    const double s = state.stability;
    // The growth term is zero when recall is 1, so an answer given with no forgetting leaves s as
    // it was; the lower the recall, the larger the gain.
    return s * (std::exp(w_[8]) * (11.0 - state.difficulty) * std::pow(s, -w_[9]) *
                    (std::exp(w_[10] * (1.0 - recall)) - 1.0) * hardPenalty * easyBonus +
                1.0);
}

double MemoryModel::ForgetStability(const State& state, double recall) const
{
    const double s = state.stability;
    const double forgotten = w_[11] * std::pow(state.difficulty, -w_[12]) * (std::pow(s + 1.0, w_[13]) - 1.0) *
                             std::exp(w_[14] * (1.0 - recall));
    // Forgetting never leaves a word more stable than a same-day lapse would.
    return std::min(forgotten, s / std::exp(w_[17] * w_[18]));
}

double MemoryModel::ShortTermStability(double stability, Rating rating) const
{
    // With default weights, Good at 10 days gives about 9.03, which the next step lifts back to
    // 10.
    const double grown = stability * std::exp(w_[17] * (Grade(rating) - 3 + w_[18])) * std::pow(stability, -w_[19]);
    // A right answer on the same day never lowers the stability.
    return Grade(rating) >= 3 ? std::max(grown, stability) : grown;
}

MemoryModel::State MemoryModel::Next(const State& state, double elapsedDays, Rating rating) const
{
    State next;
    if (elapsedDays < 1.0) {
        next.stability = ShortTermStability(state.stability, rating);
    } else {
        const double recall = Retrievability(elapsedDays, state.stability);
        next.stability = rating == Rating::Again ? ForgetStability(state, recall) : RecallStability(state, recall, rating);
    }
    next.stability = Clamp(next.stability, minStability, maxStability);
    // Uses the difficulty from before this answer, as the stability formulas above do.
    next.difficulty = NextDifficulty(state.difficulty, rating);
    return next;
}

double MemoryModel::DaysBetween(std::int64_t fromMs, std::int64_t toMs)
{
    return std::max(0.0, double(toMs - fromMs) / msPerDay);
}

std::optional<MemoryModel::State> MemoryModel::Replay(std::span<const Review> history) const
{
    if (history.empty())
        return std::nullopt;
    auto ratingOf = [](const Review& r) { return r.right ? Rating::Good : Rating::Again; };
    // The first answer has no interval before it, so only its rating counts.
    State state = Initial(ratingOf(history.front()));
    for (std::size_t i = 1; i < history.size(); ++i)
        state = Next(state, DaysBetween(history[i - 1].whenMs, history[i].whenMs), ratingOf(history[i]));
    return state;
}

double MemoryModel::RecallAt(const State& state, std::int64_t lastMs, std::int64_t nowMs) const
{
    return Retrievability(DaysBetween(lastMs, nowMs), state.stability);
}

std::int64_t MemoryModel::DueAtMs(const State& state, std::int64_t lastMs) const
{
    // As dueBelow is the same 90 % that defines stability, the wait equals the stability: 2.3065
    // days become 199281600 ms.
    return lastMs + static_cast<std::int64_t>(std::llround(DaysUntil(dueBelow, state.stability) * msPerDay));
}

} // namespace gv
