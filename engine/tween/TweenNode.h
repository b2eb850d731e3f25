#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/BlockPool.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenEngine;

// Internal: one tween or sequence on a timeline. A top-level node is owned by
// its engine; a node appended to a sequence is owned by that sequence. Handles
// keep weak references only. Fields are public for the engine, the handles
// and sequences; game code goes through Tween / Sequence.
class TweenNode {
public:
    enum class Kind { SingleTween, Sequence };

    explicit TweenNode(Kind kind) : mKind(kind) {}
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    Kind GetKind() const { return mKind; }
    bool IsSequence() const { return mKind == Kind::Sequence; }

    // Moves to local time t (seconds after the delay, all loops laid end to
    // end): captures start values the first time, applies the value, crosses
    // loop boundaries exactly, and fires the callbacks on the way. Callbacks
    // may kill or complete this node; the walk stops as soon as that happens.
    void GotoTime(double t);

    // Duration of all loops; infinity for endless loops.
    double TotalDuration() const;
    // Length of the node inside a sequence: all loops, an endless node counting one.
    double SpanInSequence() const;

    bool Stopped() const { return mKilled || mTargetLost; }
    // False once the look-up target or the object whose values are tweened is gone.
    bool TargetsAlive() const;
    bool MatchesTarget(const Object* obj) const;
    float EaseValue(float progress) const;
    bool IsLinear() const { return mEase == Ease::Linear && !mCustomEase; }
    // Marks this node (and a sequence's children) killed without callbacks.
    virtual void MarkKilledSilently() { mKilled = true; }

    // Runs a callback held in `slot`. The callback may kill this node or set a
    // new callback in the same slot (the new one is kept).
    static void Fire(TweenCallback& slot);

    // Settings.
    TweenEngine* mEngine = nullptr;
    double mDuration = 0.0;
    float mDelay = 0.0f;
    int mLoops = 1;  // -1: endless
    LoopType mLoopType = LoopType::Restart;
    Ease mEase = Ease::OutQuad;
    float mOvershoot = kDefaultBackOvershoot;
    EaseCurve mCustomEase;
    bool mUnscaled = false;
    bool mRelative = false;
    // From the block pool, as the node is: ids are set on many short tweens.
    std::basic_string<char, std::char_traits<char>, PoolAllocator<char>> mStringId;
    bool mHasStringId = false;
    int mIntId = 0;
    bool mHasIntId = false;
    Ref<Object> mTarget;  // look-ups (Kill/Complete/IsTweening by target)
    Ref<Object> mGuard;   // the object whose values are tweened
    TweenCallback mOnStart, mOnUpdate, mOnStepComplete, mOnComplete, mOnKill;

    // State.
    bool mPaused = false;
    bool mKilled = false;
    bool mTargetLost = false;
    bool mNested = false;
    bool mInitialised = false;
    bool mComplete = false;
    bool mDelayDone = false;
    bool mCompleting = false;  // jumping to the end for Complete / Kill(complete)
    double mDelayElapsed = 0.0;
    double mPlayTime = 0.0;  // accumulated time after the delay (top level)
    double mElapsed = 0.0;   // local time last applied
    int64_t mLoop = 0;       // loop index of the last applied position

protected:
    // Captures start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Applies position `pos` (0..duration) of loop `loop`.
    virtual void ApplyLoop(double pos, int64_t loop) = 0;
    // Called after a loop boundary was crossed (forwards or backwards).
    virtual void BeginLoop(bool /*forward*/) {}

private:
    Kind mKind;
};

}  // namespace engine
