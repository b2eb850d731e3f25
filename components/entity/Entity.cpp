/*
 * Starts clips by name, at once or after a delay, and turns the player's clock into completion
 * reports. PlayAnimation records the clip and clears the completion flag and pass count; Update
 * then holds that clip's time against the threshold each frame, raises both events and the virtual
 * hook, and waits for the clip to wrap before reporting again. OnPreTick runs ahead of this check
 * and OnTick after it.
 */
#include "components/entity/Entity.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(Entity)

void Entity::Reflect(engine::TypeBuilder<Entity>& b) {
    b.Method("OnDelayPlayAnimation", &Entity::OnDelayPlayAnimation);
    b.Field("mAnimationSpeed", &Entity::mAnimationSpeed);
    b.Copy(&Entity::mMaxAniCompletedProcess);
}

engine::AnimationState* Entity::CurrentState() const {
    engine::Animation* anim = GetComponent<engine::Animation>();
    return anim ? anim->GetState(mCurrentAnimationName) : nullptr;
}

void Entity::PlayAnimation(const std::string& name, float fadelength, float maxAniCompletedProcess) {
    PlayAnimation(name, engine::WrapMode::Once, fadelength, maxAniCompletedProcess);
}

void Entity::PlayAnimation(const std::string& name, engine::WrapMode wm, float fadelength,
                           float maxAniCompletedProcess) {
    engine::Animation* anim = GetComponent<engine::Animation>();
    // Without a player nothing is recorded: the current name and pass count stay as they were.
    if (!anim) return;
    anim->CrossFade(name, fadelength);
    mMaxAniCompletedProcess = maxAniCompletedProcess;
    if (engine::AnimationState* s = anim->GetState(name)) {
        s->SetWrapMode(wm);
        s->SetSpeed(mAnimationSpeed);
    }
    mCurrentAnimationName = name;
    mIsCompleted = false;
    mLoopTimes = 0;
}

void Entity::DelayPlayAnimation(float delay, const std::string& name, engine::WrapMode wm) {
    mDelayAniName = name;
    mDelayMode = wm;
    // Invoke finds the method by the name registered in Reflect and passes no arguments, so clip
    // and mode wait in members; a second call before it fires overwrites them.
    Invoke("OnDelayPlayAnimation", delay);
}

void Entity::OnDelayPlayAnimation() { PlayAnimation(mDelayAniName, mDelayMode, 0.1f, 0.9f); }

void Entity::StopAnimation() {
    if (engine::Animation* anim = GetComponent<engine::Animation>()) anim->Stop();
}

bool Entity::IsPlaying() const {
    engine::Animation* anim = GetComponent<engine::Animation>();
    return anim && anim->IsPlaying();
}

bool Entity::IsPlaying(const std::string& name) const {
    engine::Animation* anim = GetComponent<engine::Animation>();
    return anim && anim->IsPlaying(name);
}

void Entity::SetAnimationSpeed(float speed) {
    mAnimationSpeed = speed;
    if (engine::AnimationState* s = CurrentState()) s->SetSpeed(speed);
}

float Entity::GetAnimationSchedule() const {
    if (!IsPlaying()) return 1.0f;
    engine::AnimationState* s = CurrentState();
    if (!s || s->GetLength() <= 0.0f) return 1.0f;
    // Not clamped: a time of 3 on a clip of length 2 gives 1.5.
    return s->GetTime() / s->GetLength();
}

void Entity::Update() {
    // Hooks and handlers may destroy this entity, so the handle is checked after them before
    // members are touched again.
    engine::Ref<Entity> self(this);
    OnPreTick();
    if (!self.Get()) return;
    engine::Animation* anim = GetComponent<engine::Animation>();
    engine::AnimationState* s = anim ? anim->GetState(mCurrentAnimationName) : nullptr;
    if (s) {
        const float len = s->GetLength();
        if (mIsCompleted) {
            // With length 2 and threshold 0.9 the report comes at 1.8; the first frame past 2
            // winds the time back to 0 and re-arms it.
            if (s->GetTime() == 0.0f || s->GetTime() > len) {
                s->SetTime(0.0f);
                mIsCompleted = false;
            }
        } else {
            const bool done =
                !anim->IsPlaying(mCurrentAnimationName) || len <= 0.0f || s->GetTime() / len >= mMaxAniCompletedProcess;
            if (done) {
                mIsCompleted = true;
                ++mLoopTimes;
                // Copied because a handler may call PlayAnimation and change the current name.
                const std::string name = mCurrentAnimationName;
                OnAnimationCompleted.Invoke();
                if (!self.Get()) return;
                OnAnimationCompletedWithName.Invoke(name, this, mLoopTimes);
                if (!self.Get()) return;
                OnNotifyAnimationCompleted(name);
                if (!self.Get()) return;
            }
        }
    }
    OnTick();
}

}  // namespace NORVA
