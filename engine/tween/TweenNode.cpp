#include "engine/tween/TweenNode.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {
// Tolerance when deciding that a time has reached a loop boundary or the end,
// so that e.g. 60 steps of 1/60 s finish a one-second tween on the 60th step.
constexpr double kTimeEps = 1e-6;
// Loop boundaries crossed one by one in a single step before the rest are skipped.
constexpr int64_t kMaxLoopSteps = 64;
}  // namespace

void TweenNode::Fire(TweenCallback& slot) {
    if (!slot) return;
    TweenCallback fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

double TweenNode::TotalDuration() const {
    if (mLoops < 0) return std::numeric_limits<double>::infinity();
    return mDuration * (mLoops < 1 ? 1 : mLoops);
}

double TweenNode::SpanInSequence() const { return mDuration * (mLoops < 1 ? 1 : mLoops); }

bool TweenNode::TargetsAlive() const {
    if (mTarget.RawGen() != 0 && !mTarget.Get()) return false;
    if (mGuard.RawGen() != 0 && !(mGuard.RawSlot() == mTarget.RawSlot() && mGuard.RawGen() == mTarget.RawGen()) &&
        !mGuard.Get())
        return false;
    return true;
}

bool TweenNode::MatchesTarget(const Object* obj) const {
    return obj && mTarget.RawGen() != 0 && mTarget.RawSlot() == obj->GetSlot() &&
           mTarget.RawGen() == obj->GetGeneration();
}

float TweenNode::EaseValue(float p) const {
    if (mCustomEase) return mCustomEase(p);
    return Evaluate(mEase, p, mOvershoot);
}

void TweenNode::GotoTime(double t) {
    if (Stopped()) return;
    if (!mInitialised) {
        mInitialised = true;
        if (!TargetsAlive() || !Startup()) {
            mTargetLost = true;
            return;
        }
        Fire(mOnStart);
        if (Stopped()) return;
    }

    const double d = mDuration;
    if (!(d > 0.0)) {
        // Zero length: straight to the end value, a single loop.
        ApplyLoop(0.0, 0);
        if (Stopped()) return;
        mElapsed = 0.0;
        mLoop = 0;
        Fire(mOnUpdate);
        if (Stopped()) return;
        if (!mComplete) {
            mComplete = true;
            Fire(mOnComplete);
        }
        return;
    }

    const bool endless = mLoops < 0;
    const int64_t loops = mLoops < 1 ? 1 : mLoops;
    if (!(t > 0.0)) t = 0.0;
    bool atEnd = false;
    if (!endless && t >= d * static_cast<double>(loops) - kTimeEps) {
        t = d * static_cast<double>(loops);
        atEnd = true;
    }
    int64_t loop;
    double pos;
    if (atEnd) {
        loop = loops - 1;
        pos = d;
    } else {
        double q = std::floor((t + kTimeEps) / d);
        loop = q > 9.0e15 ? static_cast<int64_t>(9.0e15) : static_cast<int64_t>(q);
        pos = t - static_cast<double>(loop) * d;
        if (pos < 0.0) pos = 0.0;
    }

    // Finish each crossed loop exactly, so callbacks see its end value.
    while (mLoop < loop) {
        if (loop - mLoop > kMaxLoopSteps) mLoop = loop - 1;
        ApplyLoop(d, mLoop);
        if (Stopped()) return;
        ++mLoop;
        Fire(mOnStepComplete);
        if (Stopped()) return;
        BeginLoop(true);
        if (Stopped()) return;
    }
    while (mLoop > loop) {
        ApplyLoop(0.0, mLoop);
        if (Stopped()) return;
        if (mLoop - loop > kMaxLoopSteps) mLoop = loop + 1;
        --mLoop;
        BeginLoop(false);
        if (Stopped()) return;
    }

    ApplyLoop(pos, loop);
    if (Stopped()) return;
    mElapsed = t;
    Fire(mOnUpdate);
    if (Stopped()) return;
    if (atEnd) {
        if (!mComplete) {
            mComplete = true;
            Fire(mOnStepComplete);
            if (Stopped()) return;
            Fire(mOnComplete);
        }
    } else {
        mComplete = false;
    }
}

}  // namespace engine
