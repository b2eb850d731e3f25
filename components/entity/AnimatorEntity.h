#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

class AnimatorEntity;
using AnimationStateCompleted = engine::Event<void()>;
using AnimationStateCompletedWithName = engine::Event<void(const std::string& name, AnimatorEntity* sender)>;

// Plays named states of the object's animator and reports when the started
// state has played out (its normalized time beyond mAniOverProgress times
// mLoopCount; reported again each frame while that holds) or when the
// animator has left it by a transition (reported once).
class AnimatorEntity : public engine::Script {
    ENGINE_TYPE(AnimatorEntity, engine::Script)
public:
    AnimatorEntity() = default;

    virtual void InitAnimator();
    virtual void OnTick() {}
    virtual void OnPreTick() {}
    virtual void OnNotifyAnimationCompleted(const std::string& /*name*/) {}
    virtual bool PlayAnimation(const std::string& name, float transitionDuration = 0.1f, int loopCount = 1,
                               float aniOverProgress = 1.0f, bool canOverplay = true, int layerIndex = 0);
    // Looks for the animator only; the animator is left as it is.
    virtual void StopAnimation();

    bool IsPlaying(const std::string& name, int layerIndex = 0) const;
    // Plays `name` on layer 0 after `delay` seconds (the last name given wins).
    void DelayPlayAnimation(float delay, const std::string& name);
    void PauseAnimation();
    void ResumeAnimation();

    AnimationStateCompleted OnAnimationCompleted;
    AnimationStateCompletedWithName OnAnimationCompletedWithName;

    // The scheduled step of DelayPlayAnimation.
    void OnDelayPlayAnimation();

    engine::Animator* GetAnimator() const { return mAnimator.Get(); }
    int GetLoopCount() const { return mLoopCount; }
    float GetAniOverProgress() const { return mAniOverProgress; }

protected:
    void Awake() override;
    void Update() override;

    engine::Ref<engine::Animator> mAnimator;
    int mLoopCount = 1;
    bool mOpenStateTest = false;
    float mAniOverProgress = 0.9f;
    std::string mDelayAniName;
    std::vector<std::string> mLastStateName;
    std::vector<bool> mLayerStateIsInTranslated;
    std::vector<engine::AnimatorStateInfo> mLastAnimatorStateInfo;

private:
    void ReportCompleted(int layer);
    void FitLayers();
};

}  // namespace NORVA
