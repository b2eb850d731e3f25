/*
 * Each call locks the weak pointer first, which keeps the node in memory until the call returns;
 * if the node is gone, queries give false or zero and setters do nothing. Setters write straight
 * into the node's fields, where its next update picks them up. Ending a tween is different: it
 * goes through the engine that the node points to.
 */
#include "engine/tween/TweenHandle.h"

#include <limits>

#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenNode.h"

namespace engine {

bool TweenHandle::IsActive() const {
    auto n = Lock();
    return n && !n->mKilled;
}

bool TweenHandle::IsPlaying() const {
    auto n = Lock();
    return n && !n->mKilled && !n->mPaused;
}

bool TweenHandle::IsComplete() const {
    auto n = Lock();
    return n && n->mComplete;
}

bool TweenHandle::IsStarted() const {
    auto n = Lock();
    return n && n->mInitialised;
}

bool TweenHandle::IsNested() const {
    auto n = Lock();
    return n && n->mNested;
}

float TweenHandle::Elapsed() const {
    auto n = Lock();
    return n ? static_cast<float>(n->mElapsed) : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
    auto n = Lock();
    if (!n) return 0.0f;
    return static_cast<float>(includeLoops ? n->TotalDuration() : n->mDuration);
}

int TweenHandle::CompletedLoops() const {
    auto n = Lock();
    if (!n) return 0;
    // mLoop is the index of the loop last applied, so a finished tween needs one more: three loops
    // end with mLoop at 2 and report 3. Endless tweens can count past the int range, hence the
    // clamp.
    int64_t done = n->mComplete ? n->mLoop + 1 : n->mLoop;
    return done > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(done);
}

bool TweenHandle::operator==(const TweenHandle& other) const {
    // Compares ownership instead of locked pointers, so two different tweens stay unequal after
    // both nodes are gone, when locking would give null for each.
    return !mNode.owner_before(other.mNode) && !other.mNode.owner_before(mNode);
}

void TweenHandle::Kill(bool complete) const {
    auto n = Lock();
    if (n && n->mEngine) n->mEngine->KillFromHandle(*n, complete);
}

void TweenHandle::Complete() const { Kill(true); }

void TweenHandle::DoSetDelay(float seconds) const {
    // Negative, infinite and NaN delays all fail this test and become zero.
    if (auto n = Lock())
        n->mDelay = seconds > 0.0f && seconds < std::numeric_limits<float>::infinity() ? seconds : 0.0f;
}

void TweenHandle::DoSetEase(Ease ease, float overshoot) const {
    auto n = Lock();
    if (!n) return;
    n->mEase = ease == Ease::Unset && n->mEngine ? n->mEngine->DefaultEase() : ease;
    // Still Unset when there is no engine or its own default is Unset.
    if (n->mEase == Ease::Unset) n->mEase = Ease::OutQuad;
    n->mOvershoot = overshoot;
    // EaseValue prefers a custom curve to mEase, so an old curve would hide the new ease.
    n->mCustomEase = nullptr;
}

void TweenHandle::DoSetEaseCurve(EaseCurve curve) const {
    if (auto n = Lock()) n->mCustomEase = std::move(curve);
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    auto n = Lock();
    if (!n) return;
    // Any negative count means endless, but a nested tween gets one loop, because its sequence
    // needs a finite span.
    if (loops < 0) loops = n->mNested ? 1 : -1;
    if (loops == 0) loops = 1;
    n->mLoops = loops;
    n->mLoopType = type;
}

void TweenHandle::DoSetTimeIndependent(bool independent) const {
    if (auto n = Lock()) n->mUnscaled = independent;
}

void TweenHandle::DoSetRelative(bool relative) const {
    if (auto n = Lock()) n->mRelative = relative;
}

void TweenHandle::DoSetId(const std::string& id) const {
    auto n = Lock();
    if (!n) return;
    // The pool allocator makes mStringId a different type from std::string, so the characters are
    // copied by pointer and length.
    n->mStringId.assign(id.data(), id.size());
    n->mHasStringId = true;
}

void TweenHandle::DoSetId(int id) const {
    auto n = Lock();
    if (!n) return;
    n->mIntId = id;
    // The flag tells an id of 0 from no id.
    n->mHasIntId = true;
}

void TweenHandle::DoSetTarget(Object* target) const {
    if (auto n = Lock()) n->mTarget = Ref<Object>(target);
}

void TweenHandle::DoSetCallback(Slot slot, TweenCallback fn) const {
    auto n = Lock();
    if (!n) return;
    switch (slot) {
        case Slot::Start: n->mOnStart = std::move(fn); break;
        case Slot::Update: n->mOnUpdate = std::move(fn); break;
        case Slot::StepComplete: n->mOnStepComplete = std::move(fn); break;
        case Slot::Complete: n->mOnComplete = std::move(fn); break;
        case Slot::Kill: n->mOnKill = std::move(fn); break;
    }
}

void TweenHandle::DoSetPaused(bool paused) const {
    if (auto n = Lock()) n->mPaused = paused;
}

void TweenHandle::DoTogglePause() const {
    if (auto n = Lock()) n->mPaused = !n->mPaused;
}

}  // namespace engine
