/*
 * Derives the clip-local time and the effective wrap mode from the raw, ever-growing playback time
 * without changing the state.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

namespace engine {

float AnimationState::GetNormalizedTime() const {
    const float len = GetLength();
    return len > 0.0f ? mTime / len : 0.0f;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    if (mWrapMode != WrapMode::Default) return mWrapMode;
    return mClip && mClip->GetLoop() ? WrapMode::Loop : WrapMode::Once;
}

float AnimationState::SampleTime() const {
    const float len = GetLength();
    if (len <= 0.0f) return 0.0f;
    switch (EffectiveWrapMode()) {
        // fmod keeps the sign, so a negative time is shifted up: -0.5 in a 2 s clip samples at
        // 1.5.
        case WrapMode::Loop: {
            float t = std::fmod(mTime, len);
            return t < 0.0f ? t + len : t;
        }
        // One cycle is there and back, twice the length: in a 2 s clip, time 3 samples at 1 on the
        // way back.
        case WrapMode::PingPong: {
            float t = std::fmod(std::fabs(mTime), 2.0f * len);
            return t > len ? 2.0f * len - t : t;
        }
        default: return mTime < 0.0f ? 0.0f : (mTime > len ? len : mTime);
    }
}

}  // namespace engine
