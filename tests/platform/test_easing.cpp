// Easing functions and sampled curves: values at the ends and keys, clamping, monotonic easing,
// the three interpolations, key order and hostile input; and eased curves in the Animator.
#include "platform/animator.h"
#include "platform/easing.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct EaseCase {
    const char* name;
    std::function<double(double)> f;
    double mid;   // value at 0.5
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class Easings : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easings, EndsMidpointClampingAndMonotonic)
{
    const auto& f = GetParam().f;
    EXPECT_DOUBLE_EQ(f(0.0), 0.0);
    EXPECT_DOUBLE_EQ(f(1.0), 1.0);
    EXPECT_NEAR(f(0.5), GetParam().mid, 1e-12);
    // Outside [0, 1] the input is clamped; non-finite input never gives NaN.
    EXPECT_DOUBLE_EQ(f(-2.0), 0.0);
    EXPECT_DOUBLE_EQ(f(7.0), 1.0);
    EXPECT_DOUBLE_EQ(f(kNaN), 0.0);
    EXPECT_DOUBLE_EQ(f(-kInf), 0.0);
    EXPECT_DOUBLE_EQ(f(kInf), 1.0);
    double last = f(0.0);
    for (int i = 1; i <= 1000; ++i) {
        const double v = f(i / 1000.0);
        ASSERT_GE(v, last) << "falls at x=" << i / 1000.0;
        ASSERT_LE(v, 1.0);
        last = v;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Easings,
                         ::testing::Values(EaseCase{"Smoothstep", [](double x) { return gv::Smoothstep(0, 1, x); }, 0.5},
                                           EaseCase{"EaseOutCubic", gv::EaseOutCubic, 0.875},
                                           EaseCase{"EaseInOutCubic", gv::EaseInOutCubic, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Smoothstep, RunsBetweenAnyTwoValuesFlatAtBothEnds)
{
    EXPECT_DOUBLE_EQ(gv::Smoothstep(10, 20, 0.25), 10 + 10 * (3 * 0.0625 - 2 * 0.015625));
    EXPECT_DOUBLE_EQ(gv::Smoothstep(1, -1, 1.5), -1.0);   // falling, clamped
    // Zero slope at the ends: a tiny step moves it by far less than the step itself.
    EXPECT_LT(gv::Smoothstep(0, 1, 1e-4), 1e-7);
    EXPECT_GT(gv::Smoothstep(0, 1, 1 - 1e-4), 1 - 1e-7);
    // Ease-out is steep at the start, ease-in-out gentle.
    EXPECT_GT(gv::EaseOutCubic(0.1), 0.25);
    EXPECT_LT(gv::EaseInOutCubic(0.1), 0.01);
}

TEST(Curve, ValuesAtKeysBetweenThemAndHeldOutside)
{
    const auto pop = gv::Curve::FromKeys({{0, 0}, {0.2, 1}, {1, 0}});
    struct Probe { double t, v; };
    for (const Probe p : {Probe{0, 0}, {0.2, 1}, {1, 0}, {0.1, 0.5}, {0.6, 0.5}, {-5, 0}, {3, 0}}) {
        EXPECT_NEAR(pop.ValueAt(p.t), p.v, 1e-12) << "t=" << p.t;
    }
    const auto ramp = gv::Curve::Linear(2.0, 4.0, 1.0, 3.0);
    EXPECT_DOUBLE_EQ(ramp.ValueAt(0.0), 2.0);
    EXPECT_DOUBLE_EQ(ramp.ValueAt(2.0), 3.0);
    EXPECT_DOUBLE_EQ(ramp.ValueAt(9.0), 4.0);
    EXPECT_DOUBLE_EQ(ramp.StartTime(), 1.0);
    EXPECT_DOUBLE_EQ(ramp.EndTime(), 3.0);
    EXPECT_DOUBLE_EQ(gv::Curve::Linear().ValueAt(0.3), 0.3);
}

TEST(Curve, SmoothSpansAreFlatAtKeysAndNeverOvershoot)
{
    const auto soft = gv::Curve::FromKeys({{0, 0}, {0.2, 1}, {1, 0}}, gv::Interpolation::Smooth);
    EXPECT_DOUBLE_EQ(soft.ValueAt(0.1), 0.5);          // half-way by symmetry
    EXPECT_DOUBLE_EQ(soft.ValueAt(0.2), 1.0);
    EXPECT_DOUBLE_EQ(soft.ValueAt(0.6), 0.5);
    // Flat on both sides of the peak key, unlike the linear curve.
    EXPECT_GT(soft.ValueAt(0.2 - 1e-3), 1 - 1e-4);
    EXPECT_GT(soft.ValueAt(0.2 + 1e-3), 1 - 1e-4);
    // Rising on the first span, falling on the second, inside [0, 1] throughout.
    double last = soft.ValueAt(0);
    for (int i = 1; i <= 1000; ++i) {
        const double t = i / 1000.0;
        const double v = soft.ValueAt(t);
        ASSERT_GE(v, 0.0);
        ASSERT_LE(v, 1.0);
        if (t <= 0.2) ASSERT_GE(v, last) << t;
        else ASSERT_LE(v, last) << t;
        last = v;
    }
    EXPECT_DOUBLE_EQ(gv::Curve::Smooth(0, 10).ValueAt(0.25), gv::Smoothstep(0, 10, 0.25));
}

TEST(Curve, PerKeyInterpolationStepsAndKeyOrder)
{
    // The middle key holds its value until the next key; the others are linear.
    const gv::Curve mixed({{0, 0}, {1, 1, gv::Interpolation::Step}, {2, 3}});
    EXPECT_DOUBLE_EQ(mixed.ValueAt(0.5), 0.5);
    EXPECT_DOUBLE_EQ(mixed.ValueAt(1.5), 1.0);
    EXPECT_DOUBLE_EQ(mixed.ValueAt(1.999), 1.0);
    EXPECT_DOUBLE_EQ(mixed.ValueAt(2.0), 3.0);
    // Keys given out of order are sorted; two keys at one time make a jump there.
    const auto jump = gv::Curve::FromKeys({{1, 1}, {0, 0}, {0.5, 0.5}, {0.5, 10}});
    EXPECT_DOUBLE_EQ(jump.Keys().front().t, 0.0);
    EXPECT_DOUBLE_EQ(jump.ValueAt(0.25), 0.25);
    EXPECT_DOUBLE_EQ(jump.ValueAt(0.75), 10 + (1 - 10) * 0.5);
}

TEST(Curve, HostileKeysAndInputsGiveNumbers)
{
    EXPECT_DOUBLE_EQ(gv::Curve().ValueAt(0.5), 0.0);   // empty
    EXPECT_TRUE(gv::Curve().IsEmpty());
    const auto one = gv::Curve::FromKeys({{0.3, 7}});
    EXPECT_DOUBLE_EQ(one.ValueAt(-1), 7.0);
    EXPECT_DOUBLE_EQ(one.ValueAt(5), 7.0);
    const auto bad = gv::Curve::FromKeys({{0, 0}, {kNaN, 5}, {0.5, kInf}, {1, 1}});
    EXPECT_EQ(bad.Keys().size(), 2u);
    EXPECT_DOUBLE_EQ(bad.ValueAt(0.5), 0.5);
    EXPECT_DOUBLE_EQ(bad.ValueAt(kNaN), 0.0);
    EXPECT_DOUBLE_EQ(bad.ValueAt(kInf), 1.0);
    EXPECT_DOUBLE_EQ(bad.ValueAt(-kInf), 0.0);
}

TEST(AnimatorCurves, EaseAsTheCurveSaysAndStayLinearByDefault)
{
    gv::Engine engine;
    gv::SteppedDriver frames(engine, 0.25);
    gv::AnimationTimeline t;
    t.states = {{"Fade", 1.0, false, {},
                 {{"linear", {{0.0, 0.0}, {1.0, 1.0}}},
                  {"smooth", {{0.0, 0.0}, {1.0, 1.0}}, gv::Interpolation::Smooth},
                  {"step", {{0.0, 0.0}, {0.5, 1.0}}, gv::Interpolation::Step}},
                 {}}};
    auto* anim = new gv::Animator(nullptr, t);
    frames.Step();
    EXPECT_DOUBLE_EQ(anim->Value("linear"), 0.25);
    EXPECT_DOUBLE_EQ(anim->Value("smooth"), gv::Smoothstep(0, 1, 0.25));
    EXPECT_DOUBLE_EQ(anim->Value("step"), 0.0);
    frames.Step();
    EXPECT_DOUBLE_EQ(anim->Value("smooth"), 0.5);
    EXPECT_DOUBLE_EQ(anim->Value("step"), 1.0);
    frames.Step(4);
    EXPECT_DOUBLE_EQ(anim->Value("smooth"), 1.0);
    anim->Destroy();
}

} // namespace
