#pragma once
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
class TweenNode;

// A light reference to a tween or sequence. It does not keep the tween
// running or alive: once the tween has ended (completed or killed) every call
// does nothing and the queries report an inactive tween. Copies refer to the
// same tween. Handles are pointer-like, so all calls are const.
class TweenHandle {
public:
    TweenHandle() = default;

    // Exists and has been neither killed nor completed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Reached its end (a nested tween can be complete while its sequence runs).
    bool IsComplete() const;
    // Has started (its delay is over and start values are captured).
    bool IsStarted() const;
    // Owned by a sequence: controlled through that sequence only.
    bool IsNested() const;
    // Local time of the last applied position: loops included, delay excluded.
    float Elapsed() const;
    // One loop, or all loops (infinity for endless loops).
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    // Same tween (both empty counts as the same).
    bool operator==(const TweenHandle& other) const;

    // With complete: to the end first (final values, completion callbacks).
    // Nested tweens are not killed on their own.
    void Kill(bool complete = false) const;
    void Complete() const;

protected:
    explicit TweenHandle(const std::shared_ptr<TweenNode>& node) : mNode(node) {}
    std::shared_ptr<TweenNode> Lock() const { return mNode.lock(); }

    void DoSetDelay(float seconds) const;
    void DoSetEase(Ease ease, float overshoot) const;
    void DoSetEaseCurve(EaseCurve curve) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetTimeIndependent(bool independent) const;
    void DoSetRelative(bool relative) const;
    void DoSetId(const std::string& id) const;
    void DoSetId(int id) const;
    void DoSetTarget(Object* target) const;
    enum class Slot { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Slot slot, TweenCallback fn) const;
    void DoSetPaused(bool paused) const;
    void DoTogglePause() const;

    std::weak_ptr<TweenNode> mNode;

    friend class TweenEngine;
    friend class Sequence;
};

}  // namespace engine
