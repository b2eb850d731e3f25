/*
 * Pins down the random generator: its exact sequence for a seed, the bounds of its ranges and
 * shapes, and the way a scripted source replaces it. ScriptedRandom answers draws from two queues,
 * one of ints and one of floats, and falls back to seeded output when the queue it needs is empty.
 * The last test swaps the process-wide generator, so it must put the default back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Random.h"

namespace engine {
namespace {

// Advances the generator it is given, so a second call continues the sequence instead of repeating
// it.
std::vector<uint32_t> Draw(Random& r, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(r.NextUInt());
    }
    return out;
}

TEST(MathRandom, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    const std::vector<uint32_t> seqA = Draw(a, 16);
    EXPECT_EQ(seqA, Draw(b, 16));
    EXPECT_NE(seqA, Draw(c, 16));
    // Reseeding rewinds to the start, although 16 values have already been drawn.
    a.Seed(42);
    EXPECT_EQ(Draw(a, 16), seqA);
    Random d1, d2;
    EXPECT_EQ(Draw(d1, 4), Draw(d2, 4));
}

TEST(MathRandom, MatchesReferencePcg32) {
    // First outputs of the reference PCG32 seeded with state 42, stream 54.
    Random r;
    r.SeedStream(42u, 54u);
    const std::vector<uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                            0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    EXPECT_EQ(Draw(r, 6), expected);
}

TEST(MathRandom, RangesRespectBounds) {
    Random r(1);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        // Int ranges exclude the upper bound, so 3 is the largest result; float ranges may return
        // it.
        const int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawLow |= v == -3;
        sawHigh |= v == 3;
        const float f = r.Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-4f);
    }
    // Seven possible values over 5000 draws from a fixed seed: both ends must turn up, and the
    // outcome is the same on each run.
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    // An empty or reversed int range returns its first argument; a reversed float range still
    // yields a value between the two.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(7.0f, 7.0f), 7.0f);
    const float reversed = r.Range(5.0f, 2.0f);
    EXPECT_GE(reversed, 2.0f);
    EXPECT_LE(reversed, 5.0f);
    // The full int span does not overflow.
    const int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(MathRandom, ScriptedValuesGiveExactOutcomes) {
    ScriptedRandom s(9);
    s.PushInt(3);
    s.PushInt(7);
    s.PushInt(0xFFFFFFFFu);
    s.PushFloat(0.25);
    s.PushFloat(1.0);
    s.PushFloat(0.0);
    s.PushFloat(0.5);
    s.PushFloat(7.0);  // clamped to 1
    EXPECT_EQ(s.Range(0, 10), 3);
    EXPECT_EQ(s.Range(5, 8), 6);   // 5 + 7 % 3
    EXPECT_EQ(s.Range(-2, 2), 1);  // -2 + 0xFFFFFFFF % 4
    // A float range maps the scripted value linearly: 0 + 0.25 * 8 = 2, and below -1 + 1.0 * 4 =
    // 3.
    EXPECT_EQ(s.Range(0.0f, 8.0f), 2.0f);
    EXPECT_EQ(s.Range(-1.0f, 3.0f), 3.0f);  // upper bound inclusive
    EXPECT_EQ(s.Value(), 0.0f);
    EXPECT_EQ(s.Value(), 0.5f);
    EXPECT_EQ(s.Value(), 1.0f);
    EXPECT_EQ(s.PendingInts(), 0u);
    EXPECT_EQ(s.PendingFloats(), 0u);
    // Scripted vectors: angle 0.25 turn, radius sqrt(1).
    s.PushFloat(0.25);
    s.PushFloat(1.0);
    // Takes the angle first and the radius second: a quarter turn at radius 1 is (0, 1).
    const Vector2 c = s.InsideUnitCircle();
    EXPECT_NEAR(c.x, 0.0f, 1e-6f);
    EXPECT_NEAR(c.y, 1.0f, 1e-6f);
    // Empty queues fall back to the seeded generator.
    ScriptedRandom fresh(9);
    Random plain(9);
    EXPECT_EQ(fresh.NextUInt(), plain.NextUInt());
    const int v = fresh.Range(0, 3);
    EXPECT_TRUE(v >= 0 && v < 3);
    // A float draw never consumes a queued int.
    fresh.PushInt(2);
    (void)fresh.Value();
    EXPECT_EQ(fresh.Range(0, 10), 2);
}

TEST(MathRandom, GlobalCanBeInjectedAndRestored) {
    ScriptedRandom s;
    s.PushInt(4);
    s.PushFloat(0.5);
    // The global refers to this local object itself, so it must be reset before `s` goes out of
    // scope.
    Random::SetGlobal(&s);
    EXPECT_EQ(&Random::Global(), &s);
    // 10 + 4 % 10 = 14.
    EXPECT_EQ(Random::RangeInt(10, 20), 14);
    EXPECT_EQ(Random::RangeFloat(0.0f, 4.0f), 2.0f);
    Random::SetGlobal(nullptr);
    EXPECT_NE(&Random::Global(), &s);
    const float g = Random::GlobalValue();
    EXPECT_TRUE(g >= 0.0f && g <= 1.0f);
}

}  // namespace
}  // namespace engine
