#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Script.h"

namespace engine {

// The legacy animation player: clips by name, each with a playback state
// (time, speed, wrap mode, weight), a default clip, play and cross-fade by
// name on the frame clock (scaled frame time). The playing state with the
// highest weight is sampled onto the object's transform every frame, and the
// events of every playing clip are sent to the object's components when the
// playback passes their time.
//
// Wrap modes: Once stops the clip at its end and puts its time back to 0;
// Loop and PingPong play on (the time keeps growing); ClampForever plays on
// holding the last pose.
class Animation : public Script {
    ENGINE_TYPE(Animation, Script)
public:
    Animation() = default;
    Animation& operator=(const Animation&) = delete;

    // The default clip (played by Play()).
    const AnimationClipPtr& GetClip() const { return mClip; }
    void SetClip(AnimationClipPtr clip);
    // Registers a clip under a name (replacing one of that name).
    void AddClip(AnimationClipPtr clip, const std::string& name);
    AnimationClipPtr GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(mStates.size()); }
    // The state of the named clip, or null.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    // The state of the default clip, or null.
    AnimationState* GetDefaultState();

    // Sets the wrap mode of every clip state (and of clips added later).
    void SetWrapMode(WrapMode mode);
    WrapMode GetWrapMode() const { return mWrapMode; }

    // Plays the default clip from the start; false without one.
    bool Play();
    // Plays the named clip from the start and stops the others; false when it
    // is not registered.
    bool Play(const std::string& name);
    // Fades the named clip in over `seconds` (starting it from 0 when it was
    // not playing) and the others out; false when it is not registered.
    bool CrossFade(const std::string& name, float seconds = 0.3f);
    // Stops every clip and puts their times back to 0.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // The clip sampled onto the transform (highest weight among those playing).
    const AnimationClip* PlayingClip() const;
    float GetTime() const;

    // Advances every playing clip by `dt` seconds (Update does it with the
    // frame time).
    void Advance(float dt);

    void Update() override;

private:
    AnimationState* StateOf(const AnimationClipPtr& clip);
    const AnimationState* Primary() const;
    void StartState(AnimationState& s);

    AnimationClipPtr mClip;
    // Owned one by one so that state pointers stay valid as clips are added.
    std::vector<std::unique_ptr<AnimationState>> mStates;
    WrapMode mWrapMode = WrapMode::Default;
};

}  // namespace engine
