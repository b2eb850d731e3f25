/*
 * Turns one 64-bit generator state into integers, floats and random points. The range and geometry
 * helpers draw through the virtual NextUInt and NextFloat01, so a subclass that overrides those
 * two steers every helper as well. ScriptedRandom relies on this and falls back to DrawGenerator
 * once a queue is empty. The process-wide source is a raw pointer with a lazily built static
 * behind it.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
Random* s_global = nullptr;

Random& DefaultSource() {
    static Random source;
    return source;
}
}  // namespace

void Random::SeedStream(uint64_t initState, uint64_t stream) {
    // The low bit is forced to 1 because a power-of-two modulus needs an odd increment for the
    // full period; the top bit of stream is shifted out.
    mIncrement = (stream << 1u) | 1u;
    mState = 0;
    DrawGenerator();
    mState += initState;
    DrawGenerator();
}

uint32_t Random::DrawGenerator() {
    const uint64_t old = mState;
    mState = old * 6364136223846793005ull + mIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Masking with 31 keeps the left shift defined when rot is 0, where a shift by 32 would not
    // be.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::NextUInt() { return DrawGenerator(); }

float Random::NextFloat01() { return BitsToFloat01(NextUInt()); }

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // Widening to 64 bits keeps b - a from overflowing: INT_MIN to INT_MAX gives 4294967295, which
    // still fits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(NextUInt() % span));
}

float Random::Range(float a, float b) {
    const float v = a + (b - a) * NextFloat01();
    // Clamp gets its bounds in ascending order, so a reversed range works too.
    return a <= b ? Mathf::Clamp(v, a, b) : Mathf::Clamp(v, b, a);
}

Vector2 Random::InsideUnitCircle() {
    const float angle = 2.0f * Mathf::PI * NextFloat01();
    // Area grows with the square of the radius, so the root spreads points evenly: a draw of 0.25
    // gives radius 0.5.
    const float radius = std::sqrt(NextFloat01());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::OnUnitSphere() {
    const float z = 2.0f * NextFloat01() - 1.0f;
    const float phi = 2.0f * Mathf::PI * NextFloat01();
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 Random::InsideUnitSphere() {
    const Vector3 dir = OnUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root: 0.125 gives 0.5.
    return dir * std::cbrt(NextFloat01());
}

Random& Random::Global() { return s_global != nullptr ? *s_global : DefaultSource(); }

void Random::SetGlobal(Random* source) { s_global = source; }

uint32_t ScriptedRandom::NextUInt() {
    if (!mInts.empty()) {
        const uint32_t v = mInts.front();
        mInts.pop_front();
        return v;
    }
    return DrawGenerator();
}

float ScriptedRandom::NextFloat01() {
    if (!mFloats.empty()) {
        const double v = mFloats.front();
        mFloats.pop_front();
        if (!(v > 0.0)) {
            return 0.0f;  // also catches NaN
        }
        return v >= 1.0 ? 1.0f : static_cast<float>(v);
    }
    // Calling NextUInt here instead would pop mInts and tie the two queues together.
    return BitsToFloat01(DrawGenerator());
}

}  // namespace engine
