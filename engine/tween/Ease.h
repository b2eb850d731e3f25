#pragma once
#include <functional>

namespace engine {

// Easing curves for tweens. Unset stands for the engine's default ease (see
// TweenEngine::SetDefaultEase; OutQuad unless changed).
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A custom easing curve: progress 0..1 in, eased progress out.
using EaseCurve = std::function<float(float)>;

inline constexpr float kDefaultBackOvershoot = 1.70158f;

// Eased progress for t in [0, 1] (t is clamped). Every curve maps 0 to 0 and 1
// to 1 exactly; Back and Elastic overshoot in between. Unset evaluates as
// OutQuad here; tweens resolve it to their engine's default when created.
float Evaluate(Ease ease, float t, float backOvershoot = kDefaultBackOvershoot);

}  // namespace engine
