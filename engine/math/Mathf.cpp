/*
 * Supplies the scalar math behind angle wrapping, easing towards a target, int conversion, sRGB
 * curves and gradient noise. The angle helpers build on Repeat: DeltaAngle wraps a difference, and
 * LerpAngle and MoveTowardsAngle step along that delta. The three int conversions share one
 * saturating cast. Nothing is remembered between calls: the velocity used by SmoothDamp belongs to
 * the caller, and the noise table is a compile-time constant.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>

namespace engine {

float Mathf::Repeat(float t, float length) {
    // The negated comparison also rejects a NaN length, which a plain length <= 0 test would let
    // through.
    if (!(length > 0.0f) || !std::isfinite(t) || !std::isfinite(length)) {
        return 0.0f;
    }
    // floor rounds towards minus infinity, so negative t wraps upwards: t = -30 with length 360
    // gives floor(-0.083) = -1 and r = 330.
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (or a hair below 0); keep the result in [0, length).
    if (r >= length || r < 0.0f) {
        return 0.0f;
    }
    return r;
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    const float r = Repeat(t, length * 2.0f);
    // r covers a full there-and-back cycle. With length 3 and t = 4, r is 4 and the result is 3 -
    // |4 - 3| = 2.
    return length - Abs(r - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

// The result is not wrapped: a = 350, b = 10, t = 1 gives 370.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the target comes back as the caller wrote it. Otherwise the step aims at
    // current + delta, the equivalent angle nearest to current: 350 towards 10 by 5 aims at 370
    // and gives 355.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

// The absolute floor matters at zero: with a = b = 0 the relative tolerance is 0, and the strict
// comparison would fail without it.
bool Mathf::Approximately(float a, float b) { return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f); }

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Pade-style approximation of exp(-x).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    // Speed is limited by capping the distance the spring sees: maxSpeed 10 with smoothTime 0.5
    // allows 5 units. An infinite maxSpeed leaves the distance uncapped.
    const float maxChange = Max(0.0f, maxSpeed) * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Snap to the target instead of passing it (also when starting on it with some velocity).
    const float before = originalTarget - current;
    // Both comparisons agree once the target is crossed: starting below it, output ends above;
    // starting above it, output ends at or below. Clearing the velocity stops the next call from
    // carrying on past.
    if (before == 0.0f || (before > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

// nearbyint follows the current rounding mode; the default one gives 2 for 2.5 and 4 for 3.5.
float Mathf::Round(float value) { return std::nearbyint(value); }

namespace {
// Casting an out-of-range or NaN float to int is undefined behaviour, so those cases must be
// handled before the cast.
int SaturateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483648.0f is the first float above INT_MAX.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
}  // namespace

int Mathf::RoundToInt(float value) { return SaturateToInt(Round(value)); }
int Mathf::FloorToInt(float value) { return SaturateToInt(std::floor(value)); }
int Mathf::CeilToInt(float value) { return SaturateToInt(std::ceil(value)); }

int Mathf::NextPowerOfTwo(int value) {
    int result = 1;
    // The second condition stops doubling before the shift could overflow int. For value 5, result
    // goes 1, 2, 4, 8.
    while (result < value && result < (1 << 30)) {
        result <<= 1;
    }
    return result;
}

float Mathf::GammaToLinearSpace(float value) {
    // The linear segment also takes negative input, so pow is not given a negative base.
    if (value <= 0.04045f) {
        return value / 12.92f;
    }
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) {
        return value * 12.92f;
    }
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

namespace {

// Permutation of 0..255 built at compile time by a Fisher-Yates shuffle driven by a
// fixed LCG, duplicated to 512 entries so lookups never need wrapping.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 512> p{};
    for (int i = 0; i < 256; ++i) {
        p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    uint32_t state = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of an LCG with a power-of-two modulus repeat quickly, so they are shifted
        // out before the modulo. j falls in [0, i].
        const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
        const uint8_t tmp = p[static_cast<size_t>(i)];
        p[static_cast<size_t>(i)] = p[static_cast<size_t>(j)];
        p[static_cast<size_t>(j)] = tmp;
    }
    for (int i = 0; i < 256; ++i) {
        p[static_cast<size_t>(i + 256)] = p[static_cast<size_t>(i)];
    }
    return p;
}

// Lookups reach index 255 + 255 + 1 = 511 at most, which the second copy covers. Changing the seed
// or the shuffle changes the noise pattern.
constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

// First and second derivatives are zero at t = 0 and t = 1, so neighbouring cells join smoothly.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight gradient directions.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

float NoiseLerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0.5f;
    }
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Wrap the lattice cell into [0, 256) in float space (fmod is exact) to avoid int overflow.
    auto wrapCell = [](float cell) {
        float r = std::fmod(cell, 256.0f);
        if (r < 0.0f) {
            // fmod keeps the sign of its input, so cell -1 gives -1 here and becomes 255.
            r += 256.0f;
        }
        return static_cast<int>(r) & 255;
    };
    const int xi = wrapCell(fx);
    const int yi = wrapCell(fy);
    const float xf = x - fx;
    const float yf = y - fy;
    const float u = Fade(xf);
    const float v = Fade(yf);

    auto perm = [](int i) { return static_cast<int>(kPerm[static_cast<size_t>(i)]); };
    // Each hash depends only on its lattice corner, so cells sharing a corner use the same
    // gradient there. The first letter picks the x side, the second the y side.
    const int aa = perm(perm(xi) + yi);
    const int ab = perm(perm(xi) + yi + 1);
    const int ba = perm(perm(xi + 1) + yi);
    const int bb = perm(perm(xi + 1) + yi + 1);

    const float n = NoiseLerp(NoiseLerp(Gradient(aa, xf, yf), Gradient(ba, xf - 1.0f, yf), u),
                              NoiseLerp(Gradient(ab, xf, yf - 1.0f), Gradient(bb, xf - 1.0f, yf - 1.0f), u), v);
    // The raw value lies within [-1, 1]; map to [0, 1].
    return Clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
