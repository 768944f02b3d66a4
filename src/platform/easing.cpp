/*
 * Maps a progress value to an eased one, and evaluates keyed curves over time. The easing
 * functions clamp progress to 0..1 first, so they never overshoot. A curve cleans and sorts its
 * keys once on construction; evaluation relies on that order to find the two keys around a time
 * and eases between their values.
 */
#include "easing.h"

#include <algorithm>
#include <cmath>

namespace gv {

namespace {

double Clamp01(double x)
{
    if (!std::isfinite(x))
        return x > 0 ? 1.0 : 0.0; // +inf -> 1; -inf and NaN -> 0
    return std::clamp(x, 0.0, 1.0);
}

} // namespace

// From 0 to 10 at x = 0.25 the weight is 0.0625 * 2.5 = 0.15625, giving 1.5625.
double Smoothstep(double a, double b, double x)
{
    const double u = Clamp01(x);
    return a + (b - a) * (u * u * (3.0 - 2.0 * u));
}

double EaseOutCubic(double x)
{
    const double u = 1.0 - Clamp01(x);
    return 1.0 - u * u * u;
}

double EaseInOutCubic(double x)
{
    const double u = Clamp01(x);
    // Both halves give 0.5 at the middle, so the curve has no jump there.
    if (u < 0.5)
        return 4.0 * u * u * u;
    const double w = -2.0 * u + 2.0;
    return 1.0 - w * w * w / 2.0;
}

double Ease(Interpolation kind, double x)
{
    switch (kind) {
    case Interpolation::Linear:
        return Clamp01(x);
    case Interpolation::Smooth:
        return Smoothstep(0.0, 1.0, x);
    case Interpolation::Step:
        return Clamp01(x) >= 1.0 ? 1.0 : 0.0;
    }
    return Clamp01(x);
}

Curve::Curve(std::vector<CurveKey> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation)
{
    // Must run before the sort: a NaN time would break the ordering that the comparison has to
    // provide. The sort is stable, so keys at the same time keep their given order, which decides
    // the value on each side of a jump.
    std::erase_if(keys_, [](const CurveKey& k) { return !std::isfinite(k.t) || !std::isfinite(k.v); });
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.t < b.t; });
}

Curve Curve::Linear(double v0, double v1, double t0, double t1)
{
    return Curve({{t0, v0}, {t1, v1}}, Interpolation::Linear);
}

Curve Curve::Smooth(double v0, double v1, double t0, double t1)
{
    return Curve({{t0, v0}, {t1, v1}}, Interpolation::Smooth);
}

Curve Curve::FromKeys(std::initializer_list<CurveKey> keys, Interpolation interpolation)
{
    return Curve(std::vector<CurveKey>(keys), interpolation);
}

Curve Curve::FromKeys(std::vector<CurveKey> keys, Interpolation interpolation)
{
    return Curve(std::move(keys), interpolation);
}

double Curve::StartTime() const
{
    return keys_.empty() ? 0.0 : keys_.front().t;
}

double Curve::EndTime() const
{
    return keys_.empty() ? 0.0 : keys_.back().t;
}

double Curve::ValueAt(double t) const
{
    if (keys_.empty())
        return 0.0;
    // NaN fails the comparison and so counts as the start, like minus infinity.
    if (!std::isfinite(t))
        t = t > 0 ? keys_.back().t : keys_.front().t;
    if (t <= keys_.front().t)
        return keys_.front().v;
    // With both ends handled, the search below always finds a key that has another before it.
    if (t >= keys_.back().t)
        return keys_.back().v;
    // First key strictly after t; the span is [it - 1, it]. Of keys at the same time the last
    // one starts the span to its right.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](double x, const CurveKey& k) { return x < k.t; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    const double span = b.t - a.t;
    if (span <= 0.0)
        return b.v;
    const double x = (t - a.t) / span;
    // The left key's own interpolation, if set, overrides the curve's. Linear keys (0, 0) and (2,
    // 10) at t = 0.5 give x = 0.25 and the value 2.5.
    return a.v + (b.v - a.v) * Ease(a.interpolation.value_or(interpolation_), x);
}

} // namespace gv
