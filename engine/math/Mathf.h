#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers used throughout gameplay code. Angles are in degrees unless named otherwise.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float (denormal); used by Approximately.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Fraction of value between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp along the shortest way round the circle; t clamped.
    static float LerpAngle(float a, float b, float t);
    // Shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // t wrapped into [0, length); 0 for length <= 0 or non-finite input.
    static float Repeat(float t, float length);
    // t bounced between 0 and length; 0 for length <= 0.
    static float PingPong(float t, float length);
    // |a - b| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
    static bool Approximately(float a, float b);
    // Hermite interpolation between from and to; t clamped.
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target (never overshoots). Updates currentVelocity.
    // deltaTime <= 0 leaves current unchanged; smoothTime is floored at 1e-4.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

    // 1 for value >= 0 (including 0), -1 otherwise.
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    // Round half to even.
    static float Round(float value);
    // Integer conversions saturate to the int range; NaN gives 0.
    static int RoundToInt(float value);
    static int FloorToInt(float value);
    static int CeilToInt(float value);
    static float Floor(float value) { return std::floor(value); }
    static float Ceil(float value) { return std::ceil(value); }
    static constexpr float Abs(float value) { return value < 0.0f ? -value : value; }
    static constexpr int Abs(int value) {
        return value < 0 ? (value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -value)
                         : value;
    }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // Square root; negative input gives 0 rather than NaN.
    static float Sqrt(float value) { return value > 0.0f ? std::sqrt(value) : 0.0f; }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float value) { return std::asin(Clamp(value, -1.0f, 1.0f)); }
    static float Acos(float value) { return std::acos(Clamp(value, -1.0f, 1.0f)); }
    static float Atan(float value) { return std::atan(value); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float base, float exponent) { return std::pow(base, exponent); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float value) { return std::log(value); }
    static float Log10(float value) { return std::log10(value); }

    // Classic 2D gradient noise over a fixed permutation table, period 256.
    // Deterministic; result in [0, 1] (0.5 at integer lattice points; 0.5 for non-finite input).
    static float PerlinNoise(float x, float y);

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value; 1 for value <= 1, capped at 2^30.
    static int NextPowerOfTwo(int value);

    // sRGB transfer functions for a single channel.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};

}  // namespace engine
