/*
 * Adds drag turning and animation-event forwarding to the princess role. SuperAwake secures the
 * animator entity, and SuperStart sets up the touches once the base has started. Drags and
 * ResetLookAt both change mRoleAngle, the yaw aimed for, and leave the movement to TurnTo.
 */
#include "minigames/care/P001Role.h"

#include "components/drag/DragObject.h"
#include "engine/math/Mathf.h"
#include "minigames/care/DressUpPageSupport.h"
#include "engine/tween/TweenEngine.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P001Role)

void P001Role::Reflect(engine::TypeBuilder<P001Role>& b) {
    b.Method("PoseEnding", &P001Role::PoseEnding);
    b.Method("AniFinish", &P001Role::AniFinish);
    b.Method("ResetLookAt", &P001Role::ResetLookAt);
    b.Copy(&P001Role::mRoleAngle);
    b.Copy(&P001Role::mOrginAngle);
}

P001Role* P001Role::Replace(engine::GameObject* go) { return PrincessRole::Replace<P001Role>(kDefaultRoleKey, go); }

void P001Role::SuperAwake() {
    PrincessRole::SuperAwake();
    // A model that already carries one keeps it rather than getting a second.
    AnimatorEntity* entity = GetComponent<AnimatorEntity>();
    if (!entity) entity = GetGameObject()->AddComponent<AnimatorEntity>();
    mAnimatorEntity = entity;
}

void P001Role::SuperStart() {
    PrincessRole::SuperStart();
    InitTouchEvent();
}

void P001Role::SuperDestroy() { PrincessRole::SuperDestroy(); }

void P001Role::InitTouchEvent() {
    engine::GameObject* go = GetGameObject();
    DragObject* drag = AddTurnByDragTouch(go);
    drag->OnTouchBegin.Add(this, &P001Role::OnTouchSelfBegin);
    drag->OnMoving.Add(this, &P001Role::OnMoveSelf);
    drag->OnTouchEnd.Add(this, &P001Role::OnTouchSelfEnd);
    // Both angles start at the present yaw, so the first drag turns her from where she stands.
    mRoleAngle = mOrginAngle = GetTransform()->GetLocalEulerAngles().y;
}

bool P001Role::OnTouchSelfBegin(DragObject* /*sender*/) { return false; }

bool P001Role::OnMoveSelf(DragObject* /*sender*/, engine::Vector2 delta) {
    // A step of 100 units is cut to 60 and turns her by -15 degrees. The sum is kept in mRoleAngle
    // rather than read from the transform, so steps add up even when a turn is cut short.
    mRoleAngle += engine::Mathf::Clamp(delta.x, -kMaxDragStep, kMaxDragStep) * kDegreesPerUnit;
    TurnTo(mRoleAngle, kTurnTime);
    return false;
}

bool P001Role::OnTouchSelfEnd(DragObject* /*sender*/) { return true; }

void P001Role::ResetLookAt() {
    mRoleAngle = mOrginAngle;
    TurnTo(mRoleAngle, kResetTurnTime);
}

void P001Role::TurnTo(float yaw, float duration) {
    engine::Transform* t = GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // The running turn is ended first, or two tweens would pull at the same transform.
    tweens.Kill(t, false);
    tweens.Rotate(t, {0.0f, yaw, 0.0f}, duration, engine::RotateMode::Shortest, true);
}

void P001Role::PoseEnding(const std::string& /*param*/) {
    if (!OnPoseEnding.Empty()) OnPoseEnding.Invoke();
}

void P001Role::AniFinish(const std::string& /*param*/) {
    if (!OnAniFinish.Empty()) OnAniFinish.Invoke();
}

}  // namespace NORVA
