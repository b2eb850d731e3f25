/*
 * Turns a loop position into eased progress for ApplyEased, mirrored on odd Yoyo loops.
 */
#include "engine/tween/SingleTween.h"

namespace engine {

void SingleTween::ApplyLoop(double pos, int64_t loop) {
    if (!TargetsAlive()) {
        mTargetLost = true;
        return;
    }
    // Stays 1 for a zero duration, which also avoids dividing by it.
    float p = 1.0f;
    if (mDuration > 0.0 && pos < mDuration) p = static_cast<float>(pos / mDuration);
    if (mLoopType == LoopType::Yoyo && (loop & 1)) p = 1.0f - p;
    int inc = 0;
    if (mLoopType == LoopType::Incremental) inc = loop > 1000000000 ? 1000000000 : static_cast<int>(loop);
    ApplyEased(EaseValue(p), inc);
}

}  // namespace engine
