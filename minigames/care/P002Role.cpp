/*
 * Connects the prince model to its animator, its idle timer and drag input. SuperAwake hooks the
 * animator and switches the timer off; SuperStart adds the drag handlers and records the starting
 * yaw. Drags add to that yaw and reuse the horse's step limit, speed and tween, so both models
 * turn alike. Animation events are passed on to whoever subscribed to the two public events.
 */
#include "minigames/care/P002Role.h"

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Debug.h"
#include "framework/GameUtils.h"
#include "minigames/care/DressUpPageSupport.h"
#include "minigames/care/P002Horse.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P002Role)

void P002Role::Reflect(engine::TypeBuilder<P002Role>& b) {
    b.Method("PoseEnding", &P002Role::PoseEnding);
    b.Method("AniFinish", &P002Role::AniFinish);
    b.Method("ResetLookAt", &P002Role::ResetLookAt);
    b.Method("RandomAnimation", &P002Role::RandomAnimation);
    b.Copy(&P002Role::mRoleAngle);
    b.Copy(&P002Role::mOrginAngle);
}

P002Role* P002Role::Replace(engine::GameObject* go) { return PrinceRole::Replace<P002Role>(kDefaultRoleKey, go); }

void P002Role::SuperAwake() {
    PrinceRole::SuperAwake();
    engine::GameObject* go = GetGameObject();
    mAnimator = go->GetComponent<engine::Animator>();
    auto* events = go->AddComponent<StateMachineBehaviour4DotX>();
    events->onStateEnter.Add(this, &P002Role::OnAnimatorStateEnter);
    mStateEvents = events;
    if (RandomIdleController* idle = go->GetComponent<RandomIdleController>()) {
        mRandomIdleController = idle;
        idle->OnTrigger.Add(this, &P002Role::RandomAnimation);
        // The handler stays attached but the timer is off, so the prince starts no poses of his
        // own from here.
        idle->SetIsEnable(false);
    } else {
        engine::Debug::LogWarning("P002Role: the prince model carries no RandomIdleController");
    }
}

void P002Role::SuperStart() {
    PrinceRole::SuperStart();
    engine::GameObject* go = GetGameObject();
    DragObject* drag = AddTurnByDragTouch(go);
    drag->OnTouchBegin.Add(this, &P002Role::OnTouchSelfBegin);
    drag->OnMoving.Add(this, &P002Role::OnMoveSelf);
    drag->OnTouchEnd.Add(this, &P002Role::OnTouchSelfEnd);
    // ResetLookAt returns to this yaw, so it has to be read before the first drag turns the model.
    mRoleAngle = mOrginAngle = GetTransform()->GetLocalEulerAngles().y;
}

void P002Role::SuperDestroy() { PrinceRole::SuperDestroy(); }

void P002Role::OnAnimatorStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                                    int /*layerIndex*/) {
    // A non-zero value set for an item lasts until idle is entered. The layer index is ignored, so
    // entering idle on any reported layer clears it.
    if (animator && info.IsName(kIdleState)) animator->SetInteger(kDressTypeParam, 0);
}

bool P002Role::OnTouchSelfBegin(DragObject* /*sender*/) { return false; }

bool P002Role::OnMoveSelf(DragObject* /*sender*/, engine::Vector2 delta) {
    // Unlike the horse, the prince has no pat zone: every move turns him, wherever the drag began.
    // A delta of -40 adds 10 degrees.
    mRoleAngle +=
        engine::Mathf::Clamp(delta.x, -P002Horse::kMaxDragStep, P002Horse::kMaxDragStep) * P002Horse::kDegreesPerUnit;
    P002Horse::TurnTo(GetTransform(), mRoleAngle, P002Horse::kTurnTime);
    return false;
}

// True marks the release as handled, as on the horse, so the drag component does not tween the
// model back.
bool P002Role::OnTouchSelfEnd(DragObject* /*sender*/) { return true; }

void P002Role::ResetLookAt() {
    // The stored yaw is reset together with the tween; otherwise the next drag would continue from
    // the old angle.
    mRoleAngle = mOrginAngle;
    P002Horse::TurnTo(GetTransform(), mRoleAngle, P002Horse::kResetTurnTime);
}

void P002Role::PoseEnding(const std::string& /*param*/) {
    if (!OnPoseEnding.Empty()) OnPoseEnding.Invoke();
}

void P002Role::AniFinish(const std::string& /*param*/) {
    if (!OnAniFinish.Empty()) OnAniFinish.Invoke();
}

bool P002Role::IsPlaying(const std::string& name, int layerIndex) const {
    return GameUtils::IsPlaying(mAnimator.Get(), name, layerIndex);
}

bool P002Role::SetAnimatorByParam(const std::string& name, int value, bool canOverplay) {
    engine::Animator* animator = mAnimator.Get();
    if (!animator) return false;
    // One name serves twice: as the state looked up on layer 0 and as the integer parameter
    // written below.
    if (!canOverplay && IsPlaying(name, 0)) return false;
    animator->SetInteger(name, value);
    return true;
}

}  // namespace NORVA
