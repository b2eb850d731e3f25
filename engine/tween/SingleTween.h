#pragma once
#include "engine/tween/TweenNode.h"

namespace engine {

// Internal: a single tween on a duration. On its own (no value) it is the
// empty tween used as a timer; property tweens derive from it and apply the
// eased progress.
class SingleTween : public TweenNode {
public:
    SingleTween() : TweenNode(Kind::SingleTween) {}

protected:
    bool Startup() override { return true; }
    void ApplyLoop(double pos, int64_t loop) override;
    // eased: 0 at the start value, 1 at the end value (may overshoot).
    // incrementalLoops: loops completed before this one, for LoopType::Incremental.
    virtual void ApplyEased(float /*eased*/, int /*incrementalLoops*/) {}
};

}  // namespace engine
