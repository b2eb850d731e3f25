#pragma once
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/WrapMode.h"

namespace engine {

// The playback record of one clip in a legacy animation player: its time
// (seconds, not wrapped: a looping clip's time keeps growing), speed, wrap
// mode, blend weight and whether it plays (enabled).
class AnimationState {
public:
    AnimationState() = default;
    AnimationState(std::string name, AnimationClipPtr clip) : mName(std::move(name)), mClip(std::move(clip)) {}

    const std::string& GetName() const { return mName; }
    const AnimationClipPtr& GetClip() const { return mClip; }
    void SetClip(AnimationClipPtr clip) { mClip = std::move(clip); }
    float GetLength() const { return mClip ? mClip->GetLength() : 0.0f; }

    float GetTime() const { return mTime; }
    void SetTime(float seconds) { mTime = seconds; }
    float GetNormalizedTime() const;
    float GetSpeed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed; }
    WrapMode GetWrapMode() const { return mWrapMode; }
    void SetWrapMode(WrapMode mode) { mWrapMode = mode; }
    // The wrap mode in effect (Default resolved by the clip's loop flag).
    WrapMode EffectiveWrapMode() const;
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    float GetWeight() const { return mWeight; }
    void SetWeight(float w) { mWeight = w; }

    // The clip-local time the clip is sampled at for the current time.
    float SampleTime() const;

private:
    friend class Animation;
    std::string mName;
    AnimationClipPtr mClip;
    float mTime = 0.0f;
    float mSpeed = 1.0f;
    WrapMode mWrapMode = WrapMode::Default;
    bool mEnabled = false;
    float mWeight = 0.0f;
    float mFadeTarget = 0.0f;  // the weight a cross-fade moves towards
    float mFadeRate = 0.0f;    // weight per second, 0 when not fading
};

}  // namespace engine
