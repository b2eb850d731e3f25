/*
 * Cycles a hint animation between hidden and shown while tipRun is set. Update compares
 * currentTime with the two durations, and SetEnableTip restarts that clock.
 */
#include "shell/widgets/FingerTip.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/Time.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(FingerTip)

void FingerTip::Reflect(engine::TypeBuilder<FingerTip>& b) {
    b.Field("intervalTime", &FingerTip::intervalTime);
    b.Field("durationTime", &FingerTip::durationTime);
}

engine::SkeletonAnimation* FingerTip::Finger() {
    // Looked up again when unset, so SetEnableTip also works before Start.
    if (!mTipFinger) mTipFinger = GetComponent<engine::SkeletonAnimation>();
    return mTipFinger.Get();
}

void FingerTip::HideFinger() {
    if (engine::SkeletonAnimation* f = Finger()) {
        f->SetAnimationName("");
        f->SetAlpha(0.0f);
    }
}

void FingerTip::Start() {
    mTipFinger = GetComponent<engine::SkeletonAnimation>();
    HideFinger();
}

void FingerTip::SetEnableTip(bool enable) {
    currentTime = 0.0f;
    tipRun = enable;
    if (!enable) HideFinger();
}

void FingerTip::Update() {
    if (!tipRun) return;
    if (currentTime >= intervalTime) {
        // With the defaults of 6 and 6, the finger is hidden below 6, shown from 6 up to 12, and
        // at 12 the clock returns to 0.
        if (currentTime >= intervalTime + durationTime) {
            currentTime = 0.0f;
            HideFinger();
        } else if (engine::SkeletonAnimation* f = Finger()) {
            f->SetAnimationName(kAnimationName);
            f->SetAlpha(1.0f);
        }
    }
    currentTime += engine::Time::FixedDeltaTime();
}

}  // namespace NORVA
