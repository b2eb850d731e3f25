#pragma once
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"

namespace engine {

// The headless stand-in of a 2D skeletal animation: one track that plays a
// named animation on the frame clock (scaled frame time times timeScale),
// with a queue of follow-up animations, a skeleton colour (its alpha is what
// shows or hides the figure) and a completion event.
//
// Animation lengths come from the skeleton data file at skeletonDataPath
// (a resource {"animations": {"name": seconds, ...}}), or from
// SetAnimationLength; an unknown animation lasts defaultLength seconds.
class SkeletonAnimation : public Script {
    ENGINE_TYPE(SkeletonAnimation, Script)
public:
    static constexpr float kDefaultLength = 1.0f;

    SkeletonAnimation() = default;

    // Reads the animation lengths of a skeleton data resource (empty: none).
    // A missing or malformed file is logged and leaves no lengths.
    void SetSkeletonDataPath(const std::string& path);
    const std::string& GetSkeletonDataPath() const { return mSkeletonDataPath; }
    void SetAnimationLength(const std::string& name, float seconds);
    float GetAnimationLength(const std::string& name) const;
    float GetDefaultLength() const { return mDefaultLength; }
    void SetDefaultLength(float seconds) { mDefaultLength = seconds > 0.0f ? seconds : 0.0f; }

    // The current animation's name; empty when the track is clear. Setting
    // the name that already plays does nothing; setting another starts it
    // with the loop flag; setting empty clears the track.
    const std::string& GetAnimationName() const { return mCurrent.name; }
    void SetAnimationName(const std::string& name);
    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    float GetTimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale < 0.0f ? 0.0f : scale; }

    Color GetColor() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    float GetAlpha() const { return mColor.a; }
    void SetAlpha(float a) { mColor.a = a; }

    // Starts `name` at once (from time 0) and drops the queue.
    void SetAnimation(const std::string& name, bool loop);
    // Queues `name` to start `delay` seconds after the current animation's
    // length has passed (at once after `delay` on a clear track).
    void AddAnimation(const std::string& name, bool loop, float delay = 0.0f);
    // Clears the track and the queue.
    void ClearTrack();

    // Seconds the current animation has played (not wrapped for loops).
    float GetTrackTime() const { return mCurrent.time; }
    bool IsPlaying() const { return !mCurrent.name.empty(); }
    // A non-looping animation has run its length (it holds its last pose).
    bool IsComplete() const { return mCurrent.completed; }
    size_t QueuedCount() const { return mQueue.size(); }

    // Raised once when a non-looping animation's length has passed, and at
    // the end of every loop of a looping one; the argument is its name.
    Event<void(SkeletonAnimation*, const std::string&)> OnComplete;

    // Advances the track by `dt` seconds of animation time (Update does it
    // with the frame time times timeScale).
    void Advance(float dt);

    void Update() override;

private:
    struct Entry {
        std::string name;
        bool loop = false;
        float time = 0.0f;
        float length = kDefaultLength;
        float delay = 0.0f;
        int loopsDone = 0;
        bool completed = false;
    };
    void Begin(Entry e);

    std::string mSkeletonDataPath;
    std::unordered_map<std::string, float> mLengths;
    float mDefaultLength = kDefaultLength;
    bool mLoop = true;
    float mTimeScale = 1.0f;
    Color mColor = Color::White();
    Entry mCurrent;
    std::deque<Entry> mQueue;
    float mIdle = 0.0f;  // time on a clear track, for queued entries
};

}  // namespace engine
