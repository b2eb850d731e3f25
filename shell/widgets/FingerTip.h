#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class SkeletonAnimation;
}

namespace NORVA {

// A hint finger that, while enabled, stays hidden for intervalTime, plays its
// animation for durationTime, and repeats. Its clock advances by the fixed
// physics step once a frame (not by the frame's duration).
class FingerTip : public engine::Script {
    ENGINE_TYPE(FingerTip, engine::Script)
public:
    static constexpr const char* kAnimationName = "animation";

    FingerTip() = default;

    bool GetEnableTip() const { return tipRun; }
    // Restarts the cycle at 0; switching off hides the finger at once.
    void SetEnableTip(bool enable);
    float GetCurrentTime() const { return currentTime; }

    void Start() override;
    void Update() override;

    float intervalTime = 6.0f;
    float durationTime = 6.0f;

private:
    engine::SkeletonAnimation* Finger();
    void HideFinger();

    bool tipRun = false;
    engine::Ref<engine::SkeletonAnimation> mTipFinger;
    float currentTime = 0.0f;
};

}  // namespace NORVA
