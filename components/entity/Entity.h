#pragma once
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Event.h"
#include "engine/core/Script.h"

namespace NORVA {

class Entity;
using AnimationCompleted = engine::Event<void()>;
using AnimationCompletedWithName = engine::Event<void(const std::string& name, Entity* sender, int loopTimes)>;

// Plays clips of the object's legacy animation player by name and reports
// each time the current clip reaches mMaxAniCompletedProcess of its length
// (or stops playing), counting the passes; the report re-arms once the
// clip's time is back at 0 or past its length.
class Entity : public engine::Script {
    ENGINE_TYPE(Entity, engine::Script)
public:
    Entity() = default;

    virtual void OnTick() {}
    virtual void OnPreTick() {}
    virtual void OnNotifyAnimationCompleted(const std::string& /*name*/) {}
    virtual void PlayAnimation(const std::string& name, float fadelength, float maxAniCompletedProcess = 0.9f);
    virtual void PlayAnimation(const std::string& name, engine::WrapMode wm, float fadelength,
                               float maxAniCompletedProcess = 0.9f);
    virtual void StopAnimation();

    void DelayPlayAnimation(float delay, const std::string& name, engine::WrapMode wm);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;

    float GetAnimationSpeed() const { return mAnimationSpeed; }
    void SetAnimationSpeed(float speed);
    // The current clip's time over its length; 1 when nothing plays.
    float GetAnimationSchedule() const;

    const std::string& GetCurrentAnimationName() const { return mCurrentAnimationName; }
    int GetLoopTimes() const { return mLoopTimes; }
    bool GetIsCompleted() const { return mIsCompleted; }

    AnimationCompleted OnAnimationCompleted;
    AnimationCompletedWithName OnAnimationCompletedWithName;

    // The scheduled step of DelayPlayAnimation.
    void OnDelayPlayAnimation();

protected:
    void Update() override;

    std::string mCurrentAnimationName;
    float mMaxAniCompletedProcess = 0.9f;
    float mAnimationSpeed = 1.0f;
    std::string mDelayAniName;
    engine::WrapMode mDelayMode = engine::WrapMode::Loop;
    int mLoopTimes = 0;
    bool mIsCompleted = false;

private:
    engine::AnimationState* CurrentState() const;
};

}  // namespace NORVA
