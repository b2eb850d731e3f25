/*
 * Plays one named animation at a time by adding scaled frame time to a clock and comparing it with
 * a length looked up by name. Begin puts each new animation on the track; Advance moves the clock,
 * raises OnComplete, then starts the next queued entry when its turn has come. Time left over is
 * handed to that entry, so one long frame can run through several short animations. Listeners run
 * in the middle of Advance and may change the track, so its state is tested again after each call.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Resources.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(SkeletonAnimation)

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& b) {
    // Loading goes through the setter because the path alone is not enough: the lengths have to be
    // read from it as well.
    b.Field("skeletonDataPath", &SkeletonAnimation::mSkeletonDataPath,
            [](SkeletonAnimation& s, const nlohmann::json& j) {
                if (j.is_string()) s.SetSkeletonDataPath(j.get<std::string>());
            });
    b.Field("defaultLength", &SkeletonAnimation::mDefaultLength, [](SkeletonAnimation& s, const nlohmann::json& j) {
        if (j.is_number()) s.SetDefaultLength(j.get<float>());
    });
    b.Field("loop", &SkeletonAnimation::mLoop);
    b.Field("timeScale", &SkeletonAnimation::mTimeScale, [](SkeletonAnimation& s, const nlohmann::json& j) {
        if (j.is_number()) s.SetTimeScale(j.get<float>());
    });
    b.Field("color", &SkeletonAnimation::mColor);
    // The target is a whole Entry but the JSON value is only a name, so the setter builds the
    // entry and starts it.
    b.Field("AnimationName", &SkeletonAnimation::mCurrent, [](SkeletonAnimation& s, const nlohmann::json& j) {
        if (j.is_string()) s.SetAnimationName(j.get<std::string>());
    });
    b.Copy(&SkeletonAnimation::mLengths);
    b.Copy(&SkeletonAnimation::mQueue);
    b.Copy(&SkeletonAnimation::mIdle);
}

void SkeletonAnimation::SetSkeletonDataPath(const std::string& path) {
    mSkeletonDataPath = path;
    // Lengths given through SetAnimationLength are dropped here too, so call that after setting
    // the path.
    mLengths.clear();
    if (path.empty()) return;
    auto asset = Resources::LoadText(path);
    if (!asset) return;  // Resources has said why
    // The last argument turns parse exceptions off; bad text yields a discarded value, caught by
    // the next test.
    nlohmann::json doc = nlohmann::json::parse(asset->Text(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("animations") || !doc["animations"].is_object()) {
        Debug::LogWarning("SkeletonAnimation: no animation list in '" + path + "'");
        return;
    }
    // Negative and non-numeric entries are skipped, so those names last mDefaultLength.
    for (const auto& [name, len] : doc["animations"].items())
        if (len.is_number() && len.get<float>() >= 0.0f) mLengths[name] = len.get<float>();
}

void SkeletonAnimation::SetAnimationLength(const std::string& name, float seconds) {
    mLengths[name] = seconds > 0.0f ? seconds : 0.0f;
}

float SkeletonAnimation::GetAnimationLength(const std::string& name) const {
    auto it = mLengths.find(name);
    return it == mLengths.end() ? mDefaultLength : it->second;
}

void SkeletonAnimation::SetAnimationName(const std::string& name) {
    if (name == mCurrent.name) return;
    if (name.empty()) {
        ClearTrack();
        return;
    }
    SetAnimation(name, mLoop);
}

void SkeletonAnimation::Begin(Entry e) {
    e.time = 0.0f;
    e.loopsDone = 0;
    e.completed = false;
    // The length is fixed at the start; later changes to the length table or the default do not
    // affect a running animation.
    e.length = GetAnimationLength(e.name);
    mCurrent = std::move(e);
}

void SkeletonAnimation::SetAnimation(const std::string& name, bool loop) {
    mQueue.clear();
    if (name.empty()) {
        ClearTrack();
        return;
    }
    Entry e;
    e.name = name;
    e.loop = loop;
    Begin(std::move(e));
}

void SkeletonAnimation::AddAnimation(const std::string& name, bool loop, float delay) {
    if (name.empty()) return;
    Entry e;
    e.name = name;
    e.loop = loop;
    e.delay = delay > 0.0f ? delay : 0.0f;
    // The first entry queued on a clear track starts the wait from zero.
    if (mCurrent.name.empty() && mQueue.empty()) mIdle = 0.0f;
    mQueue.push_back(std::move(e));
}

void SkeletonAnimation::ClearTrack() {
    mCurrent = Entry{};
    mCurrent.name.clear();
    mQueue.clear();
    mIdle = 0.0f;
}

void SkeletonAnimation::Update() { Advance(Time::DeltaTime() * mTimeScale); }

void SkeletonAnimation::Advance(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    if (mCurrent.name.empty()) {
        if (mQueue.empty()) return;
        mIdle += dt;
        // With a delay of 0.5, mIdle at 0.4 and dt 0.3, the wait reaches 0.7: the entry starts and
        // is advanced by the extra 0.2 below.
        if (mIdle + static_cast<float>(kTimeEpsilon) < mQueue.front().delay) return;
        Entry next = std::move(mQueue.front());
        mQueue.pop_front();
        const float over = mIdle - next.delay;
        mIdle = 0.0f;
        Begin(std::move(next));
        dt = over > 0.0f ? over : 0.0f;
    }

    // Lets the code below notice that a listener destroyed this component before it touches a
    // member again.
    Ref<SkeletonAnimation> self(this);
    mCurrent.time += dt;
    const float eps = static_cast<float>(kTimeEpsilon);
    // A copy, since a listener may replace mCurrent while the name is still needed for the
    // comparison.
    const std::string name = mCurrent.name;
    if (mCurrent.loop) {
        if (mCurrent.length > 0.0f) {
            // Time is not wrapped, so loopsDone records what was already reported. At length 1 and
            // time 2.5 with loopsDone 0, the event fires twice.
            const int loops = static_cast<int>((mCurrent.time + eps) / mCurrent.length);
            while (mCurrent.loopsDone < loops) {
                ++mCurrent.loopsDone;
                OnComplete.Invoke(this, name);
                // A listener may have changed the track or destroyed the component.
                if (!self.Get() || mCurrent.name != name) return;
            }
        }
    } else if (!mCurrent.completed && mCurrent.time + eps >= mCurrent.length) {
        // Set before the call, so listeners see IsComplete as true and a nested Advance does not
        // report the end twice.
        mCurrent.completed = true;
        OnComplete.Invoke(this, name);
        if (!self.Get() || mCurrent.name != name) return;
    }

    // A looping animation also gives way here, once its first pass and the delay are over. With
    // length 1, delay 0.5 and time 1.7, the next entry starts 0.2 seconds in.
    if (!mQueue.empty() && mCurrent.time + eps >= mCurrent.length + mQueue.front().delay) {
        const float over = mCurrent.time - (mCurrent.length + mQueue.front().delay);
        Entry next = std::move(mQueue.front());
        mQueue.pop_front();
        Begin(std::move(next));
        if (over > eps) Advance(over);
    }
}

}  // namespace engine
