/*
 * Maps tween progress to eased progress with closed formulas, one switch case per curve. Evaluate
 * settles both ends first, so the formulas see t strictly between 0 and 1. The in-out forms
 * stretch t to twice its range and join two half-height pieces at 0.5; the bounce forms are all
 * built from OutBounce.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of the same steepness, 7.5625 being 2.75 squared. Each piece meets the next at 1:
// the second is centred on 1.5/2.75 and reaches its edge 0.5/2.75 away, giving 0.25 + 0.75.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// OutBounce turned by half a turn: InBounce(0.5) is 1 - 0.765625 = 0.234375.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
}  // namespace

float Evaluate(Ease ease, float t, float s) {
    // The ends are returned directly because some formulas miss them: InExpo would give 2^-10 at
    // 0, and OutExpo 1 - 2^-10 at 1.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);

        case Ease::InQuad: return t * t;
        case Ease::Unset:
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        // For t = 0.75, u is 1.5, then -0.5, and the result is 0.5 * (-0.125 + 2) = 0.9375.
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }

        case Ease::InQuart: return t * t * t * t;
        // The even power loses the sign of u, hence the negated form here where the cubic and
        // quintic add 1.
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }

        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }

        case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }

        // Negative while t < s / (s + 1), about 0.63 with the default overshoot.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half has half the height; with the default s, the factor 1.525 brings the
            // overshoot back to about 0.1, as in InBack.
            float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }

        // Amplitude 1, period 0.3 (0.45 for the in-out form).
        case Ease::InElastic: {
            // q shifts the sine by a quarter period, so it is -1 at u = 0 and the curve arrives at
            // 1.
            const float p = 0.3f, q = p / 4.0f;
            float u = t - 1.0f;
            return -(std::pow(2.0f, 10.0f * u) * std::sin((u - q) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            const float p = 0.3f, q = p / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - q) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            const float p = 0.45f, q = p / 4.0f;
            float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return -0.5f * (std::pow(2.0f, 10.0f * u) * std::sin((u - q) * kTwoPi / p));
            return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - q) * kTwoPi / p) + 1.0f;
        }

        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * InBounce(t * 2.0f);
            return 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
    }
    // Reached for a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace engine
