/*
 * Keeps one state per clip name and turns frame time into a pose and event calls. Play, CrossFade
 * and Stop only set the states' enabled flag, time, weight and fade; Advance then moves every
 * enabled state, fires its events and samples the single heaviest one. Weights therefore choose
 * which clip is shown and do not mix poses. States are added or given another clip but not removed
 * while the component lives, so a pointer from GetState stays good for that long.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(Animation)

void Animation::Reflect(TypeBuilder<Animation>& b) {
    // Load returns a cached clip shared by all users, so the component takes its own copy, which
    // can be changed without touching the cache. The same copy becomes the default clip and a
    // named state, which lets GetDefaultState find it by pointer.
    b.FieldSetter("clip", [](Animation& a, const nlohmann::json& j) {
        if (!j.is_string()) return;
        if (auto c = AnimationClip::Load(j.get<std::string>())) {
            auto copy = std::make_shared<AnimationClip>(*c);
            a.SetClip(copy);
            a.AddClip(copy, copy->GetName());
        }
    });
    b.FieldSetter("clips", [](Animation& a, const nlohmann::json& j) {
        if (!j.is_array()) return;
        for (const auto& path : j) {
            // A bad entry or a clip that does not load is skipped, and the rest of the list is
            // still added.
            if (!path.is_string()) continue;
            if (auto c = AnimationClip::Load(path.get<std::string>())) {
                auto copy = std::make_shared<AnimationClip>(*c);
                a.AddClip(copy, copy->GetName());
            }
        }
    });
    b.Copy(&Animation::mClip);
    b.Copy(&Animation::mWrapMode);
    // A copy has its own states over the same clips; playback does not carry over.
    b.CopyWith([](Animation& dst, const Animation& src) {
        for (const auto& s : src.mStates) {
            auto copy = std::make_unique<AnimationState>(s->mName, s->mClip);
            copy->mSpeed = s->mSpeed;
            copy->mWrapMode = s->mWrapMode;
            dst.mStates.push_back(std::move(copy));
        }
    });
}

void Animation::SetClip(AnimationClipPtr clip) { mClip = std::move(clip); }

// Replacing a clip keeps the state object with its time, weight and speed, so a playing state goes
// on with the new clip. Only a new state takes the component's wrap mode.
void Animation::AddClip(AnimationClipPtr clip, const std::string& name) {
    if (!clip) return;
    for (auto& s : mStates)
        if (s->mName == name) {
            s->mClip = std::move(clip);
            return;
        }
    auto s = std::make_unique<AnimationState>(name, std::move(clip));
    s->mWrapMode = mWrapMode;
    mStates.push_back(std::move(s));
}

AnimationClipPtr Animation::GetClip(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s ? s->mClip : nullptr;
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : mStates)
        if (s->mName == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& s : mStates)
        if (s->mName == name) return s.get();
    return nullptr;
}

// Matches by clip pointer, not by name. A clip that has no state yet is registered under its own
// name, which is how Play() can start a clip given only through SetClip.
AnimationState* Animation::StateOf(const AnimationClipPtr& clip) {
    if (!clip) return nullptr;
    for (auto& s : mStates)
        if (s->mClip == clip) return s.get();
    AddClip(clip, clip->GetName());
    return GetState(clip->GetName());
}

// Unlike StateOf this only looks, so it gives null for a default clip that has not been registered
// yet.
AnimationState* Animation::GetDefaultState() {
    if (!mClip) return nullptr;
    for (auto& s : mStates)
        if (s->mClip == mClip) return s.get();
    return nullptr;
}

void Animation::SetWrapMode(WrapMode mode) {
    mWrapMode = mode;
    for (auto& s : mStates) s->mWrapMode = mode;
}

// Samples at 0 right away, so the object takes the first pose without waiting for the next
// Advance. The weight is left to the caller.
void Animation::StartState(AnimationState& s) {
    s.mEnabled = true;
    s.mTime = 0.0f;
    if (s.mClip) s.mClip->Sample(GetTransform(), 0.0f);
}

bool Animation::Play() {
    AnimationState* s = StateOf(mClip);
    if (!s) return false;
    return Play(s->mName);
}

// The other states are cleared at once, including any fade under way, and the target restarts even
// if it was already playing.
bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target) return false;
    for (auto& s : mStates) {
        if (s.get() == target) continue;
        s->mEnabled = false;
        s->mTime = 0.0f;
        s->mWeight = 0.0f;
        s->mFadeRate = 0.0f;
    }
    target->mWeight = 1.0f;
    target->mFadeTarget = 1.0f;
    target->mFadeRate = 0.0f;
    StartState(*target);
    return true;
}

// A target that is already playing keeps its time and current weight and only heads for 1 from
// there. A duration of zero or less becomes a plain Play, which also avoids the division below.
bool Animation::CrossFade(const std::string& name, float seconds) {
    AnimationState* target = GetState(name);
    if (!target) return false;
    if (seconds <= 0.0f) return Play(name);
    // Weight per second for a full 0 to 1 change: a fade of 0.5 s gives 2, so a 0.1 s frame moves
    // the weight by 0.2.
    const float rate = 1.0f / seconds;
    for (auto& s : mStates) {
        if (s.get() == target || !s->mEnabled) continue;
        s->mFadeTarget = 0.0f;
        s->mFadeRate = rate;
    }
    if (!target->mEnabled) {
        target->mWeight = 0.0f;
        StartState(*target);
    }
    target->mFadeTarget = 1.0f;
    target->mFadeRate = rate;
    return true;
}

void Animation::Stop() {
    for (auto& s : mStates) {
        s->mEnabled = false;
        s->mTime = 0.0f;
        s->mWeight = 0.0f;
        s->mFadeRate = 0.0f;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->mEnabled = false;
        s->mTime = 0.0f;
        s->mWeight = 0.0f;
        s->mFadeRate = 0.0f;
    }
}

bool Animation::IsPlaying() const {
    for (const auto& s : mStates)
        if (s->mEnabled) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->mEnabled;
}

// The comparison is strict, so of two states with equal weight the one registered first wins.
const AnimationState* Animation::Primary() const {
    const AnimationState* best = nullptr;
    for (const auto& s : mStates)
        if (s->mEnabled && (!best || s->mWeight > best->mWeight)) best = s.get();
    return best;
}

const AnimationClip* Animation::PlayingClip() const {
    const AnimationState* s = Primary();
    return s ? s->mClip.get() : nullptr;
}

float Animation::GetTime() const {
    const AnimationState* s = Primary();
    return s ? s->mTime : 0.0f;
}

void Animation::Update() { Advance(Time::DeltaTime()); }

// Each enabled state goes through fade, time step, events and end check in that order; the pose is
// applied once after the loop, when all weights are settled.
void Animation::Advance(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // An event handler can destroy this component, so the reference is asked again after the
    // events have been sent.
    Ref<Animation> self(this);
    const float eps = static_cast<float>(kTimeEpsilon);
    // Index loop: handlers of events may add clips.
    for (size_t i = 0; i < mStates.size(); ++i) {
        AnimationState& s = *mStates[i];
        if (!s.mEnabled) continue;
        if (s.mFadeRate > 0.0f) {
            const float step = s.mFadeRate * dt;
            // The clamp makes the weight land exactly on its target, so the equality test below
            // can end the fade. From 0.1 towards 0 with a step of 0.2 it stops at 0, not at -0.1.
            if (s.mWeight < s.mFadeTarget) {
                s.mWeight = std::min(s.mFadeTarget, s.mWeight + step);
            } else {
                s.mWeight = std::max(s.mFadeTarget, s.mWeight - step);
            }
            if (s.mWeight == s.mFadeTarget) s.mFadeRate = 0.0f;
            // A state that has faded out is switched off before its time moves, so it sends no
            // events in this step.
            if (s.mWeight <= 0.0f && s.mFadeTarget <= 0.0f) {
                s.mEnabled = false;
                s.mTime = 0.0f;
                continue;
            }
        }
        const float from = s.mTime;
        s.mTime += dt * s.mSpeed;
        const float len = s.GetLength();
        const WrapMode mode = s.EffectiveWrapMode();
        if (s.mClip) {
            const bool loop = mode == WrapMode::Loop || mode == WrapMode::PingPong;
            // Uses the unwrapped times before and after the step; FireBetween works out the passes
            // of a looping clip itself. False means the object is gone, and no member may be
            // touched after that.
            if (!AnimationEvent::FireBetween(s.mClip->Events(), from, s.mTime, len, loop, GetGameObject())) return;
            if (!self.Get()) return;
        }
        // The tolerance lets a clip end in the step that reaches its length even when summed frame
        // times fall a little short.
        if (mode == WrapMode::Once && s.mTime + eps >= len) {
            // Ends on its last pose; the state rewinds for the next play.
            if (s.mClip && Primary() == &s) s.mClip->Sample(GetTransform(), len);
            s.mEnabled = false;
            s.mTime = 0.0f;
            s.mWeight = 0.0f;
            s.mFadeRate = 0.0f;
        }
    }
    // If a Once clip has just ended and nothing else plays, there is no primary state and the last
    // pose sampled above stays.
    if (const AnimationState* p = Primary())
        if (p->mClip) p->mClip->Sample(GetTransform(), p->SampleTime());
}

}  // namespace engine
