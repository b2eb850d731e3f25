/*
 * Passes animation commands to the model's animator and its events back out. Init finds the
 * animator and subscribes to state entries, after which the setters work; without an animator they
 * change nothing. Animation events are relayed with their string argument dropped.
 */
#include "minigames/race/RunnerAnimator.h"

#include "components/entity/StateMachineBehaviour4DotX.h"
#include "engine/core/GameObject.h"
#include "framework/GameUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RunnerAnimator)

void RunnerAnimator::Reflect(engine::TypeBuilder<RunnerAnimator>& b) {
    b.Method("PoseEnding", &RunnerAnimator::PoseEnding);
    b.Method("AniFinish", &RunnerAnimator::AniFinish);
}

void RunnerAnimator::Awake() { Init(); }

void RunnerAnimator::Init() {
    // A second run, by Awake after an explicit call or the reverse, would subscribe the state
    // handler twice.
    if (mInited) return;
    mInited = true;
    engine::GameObject* go = GetGameObject();
    mAnimator = go->GetComponent<engine::Animator>();
    StateMachineBehaviour4DotX* smb = go->GetComponent<StateMachineBehaviour4DotX>();
    // Added when the model lacks one, so there is a source of state entries to subscribe to.
    if (!smb) smb = go->AddComponent<StateMachineBehaviour4DotX>();
    mAnimatorStateMachine = smb;
    smb->onStateEnter.Add(this, &RunnerAnimator::OnAnimatorStateEnter);
}

bool RunnerAnimator::SetAnimatorByParam(const std::string& name, int value, bool canOverplay) {
    engine::Animator* animator = mAnimator.Get();
    if (!animator) return false;
    if (!canOverplay && GameUtils::IsPlaying(animator, name, 0)) return false;
    animator->SetInteger(name, value);
    return true;
}

bool RunnerAnimator::SetAnimatorByParam(const std::string& name, float value) {
    engine::Animator* animator = mAnimator.Get();
    if (!animator) return false;
    animator->SetFloat(name, value);
    return true;
}

void RunnerAnimator::SetSpeed(float speed) {
    if (engine::Animator* animator = mAnimator.Get()) animator->SetSpeed(speed);
}

void RunnerAnimator::PoseEnding(std::string /*param*/) {
    if (!OnPoseEnding.Empty()) OnPoseEnding.Invoke();
}

void RunnerAnimator::AniFinish(std::string /*param*/) {
    if (!OnAniFinish.Empty()) OnAniFinish.Invoke();
}

// A jump ends in running: entering the run blend state sets "State" back.
void RunnerAnimator::OnAnimatorStateEnter(engine::Animator* /*animator*/, const engine::AnimatorStateInfo& stateInfo,
                                          int /*layerIndex*/) {
    // After a jump "State" goes from 2 back to 1; left at 2, it would still ask for a jump.
    // Passing true skips the already-playing test, which could refuse the change.
    if (stateInfo.IsName("aniBlendRun")) SetAnimatorByParam("State", static_cast<int>(E_RunnerAnimation::eRun), true);
}

}  // namespace NORVA
