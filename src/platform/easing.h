#pragma once
// Easing functions and sampled curves, for timelines, fades and effects. Plain functions of
// numbers: no frame loop, no Qt objects.
//
//   double a = gv::Smoothstep(0.0, 1.0, t);          // 0 -> 1, flat at both ends; t clamped to [0, 1]
//   double s = gv::EaseOutCubic(t);                  // fast start, gentle landing
//   double m = gv::EaseInOutCubic(t);                // gentle start and landing
//
//   // A curve through keys (t, v). Between two keys it interpolates linearly, or smoothly (the
//   // smoothstep between the two values: flat at every key, never overshooting); before the first
//   // key and after the last it holds the end value. An empty curve is 0 everywhere.
//   auto pop = gv::Curve::FromKeys({{0, 0}, {0.2, 1}, {1, 0}});            // linear
//   auto soft = gv::Curve::FromKeys({{0, 0}, {0.2, 1}, {1, 0}}, gv::Interpolation::Smooth);
//   auto ramp = gv::Curve::Linear(0.0, 1.0);        // (0,0) -> (1,1)
//   pop.ValueAt(0.1);                                // 0.5
//   soft.ValueAt(0.1);                               // 0.5 (half-way, by symmetry)
//   soft.ValueAt(-3);                                // 0 (held)
//
// Keys are sorted by time when the curve is made (stable: of keys at the same time, the later
// one in the list wins to the right of that time, which gives a step). A key's own
// `interpolation` overrides the curve's for the span that starts at that key. Non-finite times,
// values or inputs never give NaN: keys with a non-finite time or value are dropped, and a
// non-finite input is treated as the curve's start.
#include <initializer_list>
#include <optional>
#include <vector>

namespace gv {

// a + (b - a) * (3x^2 - 2x^3) with x clamped to [0, 1].
double Smoothstep(double a, double b, double x);
// 1 - (1 - x)^3, x clamped to [0, 1].
double EaseOutCubic(double x);
// 4x^3 below 0.5, 1 - (-2x + 2)^3 / 2 above; x clamped to [0, 1].
double EaseInOutCubic(double x);

enum class Interpolation {
    Linear,   // straight line between keys
    Smooth,   // smoothstep between the two keys' values (zero slope at each key)
    Step,     // hold the left key's value until the next key
};

// Applies `kind` to a fraction x in [0, 1] (clamped): Linear -> x, Smooth -> smoothstep, Step -> 0.
double Ease(Interpolation kind, double x);

struct CurveKey {
    constexpr CurveKey() = default;
    constexpr CurveKey(double time, double value, std::optional<Interpolation> kind = std::nullopt)
        : t(time), v(value), interpolation(kind)
    {
    }

    double t = 0.0;
    double v = 0.0;
    std::optional<Interpolation> interpolation;  // for the span from this key to the next
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys, Interpolation interpolation = Interpolation::Linear);

    // A straight line from (t0, v0) to (t1, v1), default (0,0) -> (1,1).
    static Curve Linear(double v0 = 0.0, double v1 = 1.0, double t0 = 0.0, double t1 = 1.0);
    // A smooth (smoothstep) move from (t0, v0) to (t1, v1).
    static Curve Smooth(double v0 = 0.0, double v1 = 1.0, double t0 = 0.0, double t1 = 1.0);
    static Curve FromKeys(std::initializer_list<CurveKey> keys,
                          Interpolation interpolation = Interpolation::Linear);
    static Curve FromKeys(std::vector<CurveKey> keys, Interpolation interpolation = Interpolation::Linear);

    double ValueAt(double t) const;

    const std::vector<CurveKey>& Keys() const { return keys_; }
    Interpolation DefaultInterpolation() const { return interpolation_; }
    bool IsEmpty() const { return keys_.empty(); }
    // Time of the first / last key (0 for an empty curve).
    double StartTime() const;
    double EndTime() const;

private:
    std::vector<CurveKey> keys_;
    Interpolation interpolation_ = Interpolation::Linear;
};

} // namespace gv
