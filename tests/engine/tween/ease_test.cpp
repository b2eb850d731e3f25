/*
 * Compares the engine's easing function with a second set of formulas, curve by curve. A table
 * pairs each ease with a name for failure messages and a reference function in double precision;
 * one test samples every row at five points, and the other covers input outside 0 to 1, NaN, the
 * unset ease and the overshoot argument. The reference formulas must stay separate from the
 * engine's code, since sharing it would make the comparison prove nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {
// Closed forms written independently of the engine's (algebraically
// rearranged) implementation.
constexpr double kPi = 3.14159265358979323846;
// c1 to c3 shape the Back curves and c4 and c5 are the angular factors of the Elastic ones. c3 is
// c1 + 1 so that InBack, c3 - c1 at x = 1, ends at 1.
constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1.0, c4 = 2.0 * kPi / 3.0, c5 = 2.0 * kPi / 4.5;

// Four parabolas, each shifted to its own lowest point, that meet at height 1. For x = 0.5 the
// second applies: 0.5 - 1.5 / 2.75 is about -0.04545, and 7.5625 times its square plus 0.75 gives
// 0.765625. The branches must be tested in rising order, as each relies on the earlier ones having
// failed.
double OutBounce(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) {
        x -= 1.5 / d1;
        return n1 * x * x + 0.75;
    }
    if (x < 2.5 / d1) {
        x -= 2.25 / d1;
        return n1 * x * x + 0.9375;
    }
    x -= 2.625 / d1;
    return n1 * x * x + 0.984375;
}

struct EaseCase {
    Ease ease;
    const char* name;
    std::function<double(double)> f;
};

const std::vector<EaseCase>& Cases() {
    using std::cos, std::sin, std::pow, std::sqrt;
    // Built on the first call and shared afterwards, so callers may keep references to its rows.
    static const std::vector<EaseCase> cases = {
        {Ease::Linear, "Linear", [](double x) { return x; }},
        {Ease::InSine, "InSine", [](double x) { return 1 - cos(x * kPi / 2); }},
        {Ease::OutSine, "OutSine", [](double x) { return sin(x * kPi / 2); }},
        {Ease::InOutSine, "InOutSine", [](double x) { return -(cos(kPi * x) - 1) / 2; }},
        {Ease::InQuad, "InQuad", [](double x) { return x * x; }},
        {Ease::OutQuad, "OutQuad", [](double x) { return 1 - (1 - x) * (1 - x); }},
        {Ease::InOutQuad, "InOutQuad", [](double x) { return x < 0.5 ? 2 * x * x : 1 - pow(-2 * x + 2, 2) / 2; }},
        {Ease::InCubic, "InCubic", [](double x) { return x * x * x; }},
        {Ease::OutCubic, "OutCubic", [](double x) { return 1 - pow(1 - x, 3); }},
        {Ease::InOutCubic, "InOutCubic", [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - pow(-2 * x + 2, 3) / 2; }},
        {Ease::InQuart, "InQuart", [](double x) { return pow(x, 4); }},
        {Ease::OutQuart, "OutQuart", [](double x) { return 1 - pow(1 - x, 4); }},
        {Ease::InOutQuart, "InOutQuart", [](double x) { return x < 0.5 ? 8 * pow(x, 4) : 1 - pow(-2 * x + 2, 4) / 2; }},
        {Ease::InQuint, "InQuint", [](double x) { return pow(x, 5); }},
        {Ease::OutQuint, "OutQuint", [](double x) { return 1 - pow(1 - x, 5); }},
        {Ease::InOutQuint, "InOutQuint",
         [](double x) { return x < 0.5 ? 16 * pow(x, 5) : 1 - pow(-2 * x + 2, 5) / 2; }},
        {Ease::InExpo, "InExpo", [](double x) { return x == 0 ? 0 : pow(2, 10 * x - 10); }},
        {Ease::OutExpo, "OutExpo", [](double x) { return x == 1 ? 1 : 1 - pow(2, -10 * x); }},
        {Ease::InOutExpo, "InOutExpo",
         [](double x) {
             // The powers of two only come near the ends: at x = 0 the formula would give 2^-10 /
             // 2, about 0.0005, so both ends are returned directly.
             if (x == 0 || x == 1) return x;
             return x < 0.5 ? pow(2, 20 * x - 10) / 2 : (2 - pow(2, -20 * x + 10)) / 2;
         }},
        {Ease::InCirc, "InCirc", [](double x) { return 1 - sqrt(1 - x * x); }},
        {Ease::OutCirc, "OutCirc", [](double x) { return sqrt(1 - pow(x - 1, 2)); }},
        {Ease::InOutCirc, "InOutCirc",
         [](double x) { return x < 0.5 ? (1 - sqrt(1 - pow(2 * x, 2))) / 2 : (sqrt(1 - pow(-2 * x + 2, 2)) + 1) / 2; }},
        {Ease::InBack, "InBack", [](double x) { return c3 * x * x * x - c1 * x * x; }},
        {Ease::OutBack, "OutBack", [](double x) { return 1 + c3 * pow(x - 1, 3) + c1 * pow(x - 1, 2); }},
        {Ease::InOutBack, "InOutBack",
         [](double x) {
             // Each half runs the curve at double speed and half height, and both give 0.5 at the
             // middle.
             return x < 0.5 ? (pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                            : (pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
         }},
        {Ease::InElastic, "InElastic",
         [](double x) { return x == 0 || x == 1 ? x : -pow(2, 10 * x - 10) * sin((x * 10 - 10.75) * c4); }},
        {Ease::OutElastic, "OutElastic",
         [](double x) { return x == 0 || x == 1 ? x : pow(2, -10 * x) * sin((x * 10 - 0.75) * c4) + 1; }},
        {Ease::InOutElastic, "InOutElastic",
         [](double x) {
             // As with InOutExpo, the decaying term never reaches zero by itself, so the ends are
             // special cases.
             if (x == 0 || x == 1) return x;
             return x < 0.5 ? -(pow(2, 20 * x - 10) * sin((20 * x - 11.125) * c5)) / 2
                            : (pow(2, -20 * x + 10) * sin((20 * x - 11.125) * c5)) / 2 + 1;
         }},
        {Ease::InBounce, "InBounce", [](double x) { return 1 - OutBounce(1 - x); }},
        {Ease::OutBounce, "OutBounce", [](double x) { return OutBounce(x); }},
        {Ease::InOutBounce, "InOutBounce",
         [](double x) { return x < 0.5 ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2; }},
    };
    return cases;
}
}  // namespace

TEST(TweenEase, EveryEaseMatchesItsClosedFormAtSamplePoints) {
    const float samples[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseCase& c : Cases()) {
        for (float t : samples) {
            // The tolerance covers the gap between float samples and results and the double
            // reference.
            EXPECT_NEAR(Evaluate(c.ease, t), c.f(t), 2e-5) << c.name << " at t=" << t;
        }
        // Both ends exactly, so finished tweens hold their end values bit for bit.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << c.name;
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << c.name;
    }
    // The table has 31 rows, which must equal the numeric value of InOutBounce, so a row dropped
    // from the table fails here.
    EXPECT_EQ(Cases().size(), static_cast<size_t>(Ease::InOutBounce));  // every curve but Unset is listed
}

TEST(TweenEase, OutOfRangeAndUnsetInput) {
    // Input beyond the ends yields the end values 0 and 1, even for curves that overshoot inside
    // the range.
    EXPECT_EQ(Evaluate(Ease::OutBack, -3.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::InElastic, 7.0f), 1.0f);
    // NaN fails every ordered comparison, so a plain range check could let it through; the
    // expected result is 0.
    EXPECT_EQ(Evaluate(Ease::InQuad, std::nanf("")), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.5f), Evaluate(Ease::OutQuad, 0.5f));
    // Back overshoots below zero early on; a larger overshoot goes further.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    // By the closed form InBack(0.2) is about -0.046; with 3 in place of c1 it is 4 * 0.008 - 3 *
    // 0.04 = -0.088.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f, 3.0f), Evaluate(Ease::InBack, 0.2f));
}
