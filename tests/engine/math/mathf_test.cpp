/*
 * Checks the scalar helpers: clamping, interpolation, wrapping, angles, rounding, smoothing and
 * noise. Simple functions are compared with exact numbers or small tables, including empty ranges,
 * zero lengths and values no int can hold. SmoothDamp and PerlinNoise have no short list of right
 * answers, so they are run over many steps and held to properties: no overshoot, a bounded speed,
 * a fixed range and the same result for the same input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Shared by several tables whose functions take two or three arguments. Where a function takes
// two, c is a filler of 0 that the loop ignores.
struct Case3 {
    float a, b, c, expected;
};

TEST(MathMathf, ClampLerpInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 4), 1);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // Lerp limits the weight to 0..1 and stops at the end value; the unclamped form goes on along
    // the line to 2 + 2 * 2 = 6.
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
    // An empty range would divide zero by zero, so the answer is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathMathf, RepeatPingPongTable) {
    // Negative input wraps upward: -0.5 with length 2 gives 1.5, where fmod would give -0.5. Zero
    // and negative lengths give 0.
    const Case3 repeat[] = {{5.5f, 2, 0, 1.5f}, {-0.5f, 2, 0, 1.5f}, {4, 2, 0, 0}, {-4, 2, 0, 0},
                            {370, 360, 0, 10},  {1, 0, 0, 0},        {1, -3, 0, 0}};
    for (const Case3& c : repeat) {
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-5f) << c.a << " % " << c.b;
    }
    // The value rises to the length and falls back, so the period is twice the length: with length
    // 3, 4 gives 6 - 4 = 2 and 7 starts over at 1.
    const Case3 pingPong[] = {{0, 3, 0, 0}, {2, 3, 0, 2},  {4, 3, 0, 2}, {6, 3, 0, 0},
                              {7, 3, 0, 1}, {-1, 3, 0, 1}, {5, 0, 0, 0}};
    for (const Case3& c : pingPong) {
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a << " pingpong " << c.b;
    }
    const float r = Mathf::Repeat(-1e-8f, 360.0f);
    EXPECT_GE(r, 0.0f);
    // Adding 360 to such a tiny negative number rounds to exactly 360 in float, which is outside
    // the half-open range and must not be returned.
    EXPECT_LT(r, 360.0f);
}

TEST(MathMathf, AnglesAcrossWrap) {
    // The shortest turn is wanted, so 350 to 10 is +20 and not -340. An exact half turn comes out
    // as +180, as with 540 - 360.
    const Case3 delta[] = {{10, 30, 0, 20},  {350, 10, 0, 20}, {10, 350, 0, -20},
                           {0, 180, 0, 180}, {0, 540, 0, 180}, {-720, 90, 0, 90}};
    for (const Case3& c : delta) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
    // The result is not wrapped back: halfway from 350 to 10 is 350 + 10 = 360. Weights of 2 and
    // -1 are limited to 1 and 0.
    const Case3 lerpAngle[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 2.0f, 90}, {350, 10, -1, 350}};
    for (const Case3& c : lerpAngle) {
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.c), c.expected, 1e-4f) << c.a << " -> " << c.b << " @" << c.c;
    }
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The step of 50 exceeds the 20 degrees left, so the target itself is returned, as 10 and not
    // as 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
}

TEST(MathMathf, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the size of the numbers: a gap of 0.5 passes at a million, while
    // 0.00001 is too much at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathMathf, RoundingAndSign) {
    // Zero counts as positive, so Sign has no third result.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);  // half to even
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::RoundToInt(-1.6f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-1.2f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.2f), -1);
    // Out-of-range and NaN conversions saturate rather than invoking undefined behaviour.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // The magnitude of the smallest int is one more than the largest int, so it saturates.
    EXPECT_EQ(Mathf::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::Sqrt(-4.0f), 0.0f);
}

TEST(MathMathf, PowersOfTwo) {
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
    // Input of zero or less gives 1. Above 2^30 no larger power of two fits an int, so the result
    // stays at 2^30 and is then smaller than the input.
    const int next[][2] = {
        {-5, 1}, {0, 1}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {std::numeric_limits<int>::max(), 1 << 30}};
    for (const auto& c : next) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c[0]), c[1]) << c[0];
    }
}

TEST(MathMathf, SmoothDampReachesTargetWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed;
    };
    const Case cases[] = {{0, 10, 0.3f, Mathf::Infinity},
                          {5, -3, 0.05f, Mathf::Infinity},
                          {0, 100, 1.0f, 20.0f},
                          {0, 1, 0.0f, Mathf::Infinity}};
    for (const Case& c : cases) {
        float value = c.from;
        float velocity = 0.0f;
        // Multiplying by the direction lets the same two checks serve rising and falling cases,
        // such as 5 to -3.
        const float dir = c.to > c.from ? 1.0f : -1.0f;
        for (int frame = 0; frame < 2000; ++frame) {
            const float previous = value;
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, 1.0f / 60.0f);
            ASSERT_LE((value - c.to) * dir, 0.0f) << "overshoot at frame " << frame;
            ASSERT_GE((value - previous) * dir, 0.0f) << "moved backwards at frame " << frame;
            if (c.maxSpeed < Mathf::Infinity) {
                // At most 20 units a second is a third of a unit per frame; the small extra allows
                // for rounding.
                ASSERT_LE(std::fabs(value - previous), c.maxSpeed / 60.0f + 1e-4f);
            }
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << c.from << " -> " << c.to;
    }
    // Arriving on the target with residual velocity stays put.
    float velocity = 50.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.2f, 1.0f / 60.0f), 3.0f);
    // The leftover velocity has to be cleared as well, or the next call would push the value off
    // its target.
    EXPECT_EQ(velocity, 0.0f);
    // Zero delta time changes nothing.
    velocity = 1.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.2f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 1.0f);
}

TEST(MathMathf, PerlinNoiseDeterministicAndInRange) {
    // Both start at the opposite end of the range, so that samples can only pull them apart.
    float minSeen = 1.0f, maxSeen = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // The samples run from -300 to about 392 on x, which covers negative coordinates and more
        // than one period of 256.
        const float x = static_cast<float>(i) * 0.173f - 300.0f;
        const float y = static_cast<float>(i % 97) * 0.291f + 12.5f;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        minSeen = Mathf::Min(minSeen, n);
        maxSeen = Mathf::Max(maxSeen, n);
    }
    // Not constant: covers a good part of the range.
    EXPECT_LT(minSeen, 0.25f);
    EXPECT_GT(maxSeen, 0.75f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f);  // lattice point
    // Continuity: small steps give small changes.
    EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3001f, 2.7f), 1e-3f);
    // Period 256, and huge or non-finite input stays safe.
    EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(257.3f, 2.7f), 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::infinity(), 1.0f), 0.5f);
    const float huge = Mathf::PerlinNoise(-3e30f, 1e20f);
    EXPECT_TRUE(huge >= 0.0f && huge <= 1.0f);
}

}  // namespace
}  // namespace engine
