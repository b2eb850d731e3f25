#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Script.h"

namespace engine {

// The legacy animation player: clips by name, a default clip, and one clip
// playing at a time on the frame clock (scaled frame time), sampled onto the
// object's transform every frame.
class Animation : public Script {
    ENGINE_TYPE(Animation, Script)
public:
    Animation() = default;
    Animation(const Animation& other) = default;

    // The default clip (played by Play()).
    const AnimationClipPtr& GetClip() const { return mClip; }
    void SetClip(AnimationClipPtr clip) { mClip = std::move(clip); }
    // Registers a clip under a name (replacing one of that name).
    void AddClip(AnimationClipPtr clip, const std::string& name);
    AnimationClipPtr GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(mClips.size()); }

    // Plays the default clip from the start; false without one.
    bool Play();
    // Plays the named clip from the start; false when it is not registered.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return mPlaying != nullptr; }
    const AnimationClip* PlayingClip() const { return mPlaying.get(); }
    float GetTime() const { return mTime; }

    void Update() override;

private:
    void Begin(AnimationClipPtr clip);

    AnimationClipPtr mClip;
    std::vector<std::pair<std::string, AnimationClipPtr>> mClips;
    AnimationClipPtr mPlaying;
    float mTime = 0.0f;
};

}  // namespace engine
