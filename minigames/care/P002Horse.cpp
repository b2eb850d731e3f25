/*
 * Runs the horse's idle poses, pats and turns from three inputs: a timer, drags and
 * animation-completed events. The point stored at touch begin sends the moves that follow either
 * to the pat chain or to turning. The pat chain advances through completion handlers that
 * unsubscribe themselves and hook up the next one, while TouchEnd and AtLessOnce together decide
 * when the closing animation may play. Turning adds each move to a stored yaw and tweens the
 * transform towards it.
 */
#include "minigames/care/P002Horse.h"

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(P002Horse)

void P002Horse::Reflect(engine::TypeBuilder<P002Horse>& b) {
    b.Method("RandomIdle", &P002Horse::RandomIdle);
    b.Method("GotoHeart", &P002Horse::GotoHeart);
    b.Method("PlayOnceEnd", &P002Horse::PlayOnceEnd);
    b.Method("ResetLookAt", &P002Horse::ResetLookAt);
    b.Copy(&P002Horse::mRoleAngle);
    b.Copy(&P002Horse::mOrginAngle);
}

// ---- steps ---------------------------------------------------------------------

void P002Horse::SuperAwake() {
    HorseRole::SuperAwake();
    engine::GameObject* go = GetGameObject();
    // A model that already carries them keeps its own rather than getting a second.
    AnimatorEntity* entity = go->GetComponent<AnimatorEntity>();
    if (!entity) entity = go->AddComponent<AnimatorEntity>();
    mAnimatorEntity = entity;
    RandomIdleController* idle = go->GetComponent<RandomIdleController>();
    if (!idle) idle = go->AddComponent<RandomIdleController>();
    mRandomIdleController = idle;
    // Subscribed once; RandomIdle arms the timer again itself, so the poses go on without further
    // calls.
    idle->OnTrigger.Add(this, &P002Horse::RandomIdle);
    RestartIdleTimer();
}

void P002Horse::SuperStart() {
    HorseRole::SuperStart();
    InitTouchEvent();
}

void P002Horse::SuperDestroy() { HorseRole::SuperDestroy(); }

// ---- idle --------------------------------------------------------------------------

float P002Horse::NextIdleInterval() {
    // The integer upper bound is exclusive: the draw is 5, 6 or 7, so the result is 10, 12 or 14.
    // Raising kIdleRangeMax to 9 would add 16.
    return static_cast<float>(engine::Random::RangeInt(kIdleRangeMin, kIdleRangeMax) * 2);
}

void P002Horse::RestartIdleTimer() {
    RandomIdleController* idle = mRandomIdleController.Get();
    if (!idle) return;
    idle->intervalTime = NextIdleInterval();
    idle->SetIsEnable(true);
}

void P002Horse::RandomIdle() {
    // A pose starts only from the standing idle, so a timer that fires during a pat or an item
    // animation does not cut it short.
    if (IsPlaying(kIdleState)) {
        const int pick = engine::Random::RangeInt(0, static_cast<int>(RandomIdleArr.size()));
        PlayState(RandomIdleArr[static_cast<size_t>(pick)], true);
    }
    // Outside the if on purpose: the timer is armed again even when no pose was started, otherwise
    // a firing that met another animation could be the last one.
    RestartIdleTimer();
}

bool P002Horse::PlayState(const std::string& name, bool canOverplay) {
    AnimatorEntity* entity = mAnimatorEntity.Get();
    return entity && entity->PlayAnimation(name, kAnimBlend, 1, 1.0f, canOverplay, 0);
}

bool P002Horse::IsPlaying(const std::string& name) const {
    AnimatorEntity* entity = mAnimatorEntity.Get();
    return entity && entity->IsPlaying(name, 0);
}

// ---- touches -----------------------------------------------------------------------

void P002Horse::InitTouchEvent() {
    engine::GameObject* go = GetGameObject();
    auto* body = go->AddComponent<engine::BoxCollider>();
    body->SetTrigger(true);
    body->SetSize({1.5f, 1.5f, 2.5f});
    body->SetCenter({0.0f, 1.6f, 0.15f});
    // At unit scale the body box spans heights 0.85 to 2.35 and the head box 2.2 to 3.2. They
    // overlap around kPatHeight, so the height of the hit point, not the box that was hit, tells a
    // pat from a turn.
    auto* head = go->AddComponent<engine::BoxCollider>();
    head->SetTrigger(true);
    head->SetSize({1.2f, 1.0f, 1.5f});
    head->SetCenter({0.0f, 2.7f, 1.32f});
    auto* drag = go->AddComponent<DragObject>();
    drag->CanDragMove = false;
    drag->NoTouchEffect = true;
    drag->OnTouchBegin.Add(this, &P002Horse::OnTouchSelfBegin);
    drag->OnMoving.Add(this, &P002Horse::OnMoveSelf);
    drag->OnTouchEnd.Add(this, &P002Horse::OnTouchSelfEnd);
    drag->OnClick.Add(this, &P002Horse::OnClickSelf);
    // Both angles start from the yaw the model has now; a ResetLookAt before this point would turn
    // it to 0.
    mRoleAngle = mOrginAngle = GetTransform()->GetLocalEulerAngles().y;
}

bool P002Horse::OnTouchSelfBegin(DragObject* /*sender*/) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) {
        engine::Debug::LogWarning("P002Horse: no main camera; the touch point is not taken");
        return false;
    }
    const Vector2 px =
        engine::UICamera::currentTouch ? engine::UICamera::currentTouch->pos : engine::UICamera::lastTouchPosition;
    // The ray also reports other colliders along its path, so hits are filtered by transform.
    const engine::Transform* self = GetTransform();
    // Hits come nearest first; the farthest one on the horse wins.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(cam->ScreenPointToRay(Vector3(px.x, px.y, 0.0f))))
        if (hit.GetTransform() == self) toucPos = hit.point;
    return false;
}

bool P002Horse::OnMoveSelf(DragObject* /*sender*/, Vector2 delta) {
    // The decision rests on where the drag began, for the whole drag.
    if (toucPos.y > GetTransform()->GetPosition().y + kPatHeight) {
        // TouchEnd lets one drag start at most one pat: it goes false below and turns true again
        // only when the finger lifts.
        if (IsPlaying(kIdleState) && TouchEnd && PlayState(kPatStartState, false)) {
            if (AnimatorEntity* entity = mAnimatorEntity.Get()) {
                // Removing before adding keeps a single subscription if an earlier pat was
                // interrupted before its handler ran.
                entity->OnAnimationCompleted.Remove(this, &P002Horse::GotoHeart);
                entity->OnAnimationCompleted.Add(this, &P002Horse::GotoHeart);
            }
            TouchEnd = false;
            AtLessOnce = false;
        }
        return false;
    }
    // A delta of 20 turns by -5 degrees; a delta of 100 is cut to 60 and turns by -15. The sum is
    // kept in mRoleAngle instead of being read from the transform, which may still be in the
    // middle of a tween.
    mRoleAngle += engine::Mathf::Clamp(delta.x, -kMaxDragStep, kMaxDragStep) * kDegreesPerUnit;
    TurnTo(GetTransform(), mRoleAngle, kTurnTime);
    return false;
}

bool P002Horse::OnTouchSelfEnd(DragObject* /*sender*/) {
    TouchEnd = true;
    // If the first loop pass is not over yet, nothing ends here; PlayOnceEnd sees TouchEnd and
    // closes the pat.
    if ((IsPlaying(kPatLoopState) || IsPlaying(kPatStartState)) && AtLessOnce) EndPat();
    // Handled: the drag component does not tween the horse back.
    return true;
}

bool P002Horse::OnClickSelf(DragObject* /*sender*/) { return false; }

// ---- pat chain ------------------------------------------------------------------------

void P002Horse::GotoHeart() {
    AnimatorEntity* entity = mAnimatorEntity.Get();
    if (!entity) return;
    entity->OnAnimationCompleted.Remove(this, &P002Horse::GotoHeart);
    // Another animation, such as that of a newly worn item, may have replaced the pat start; the
    // chain then stops here.
    if (!IsPlaying(kPatStartState)) return;
    if (PlayState(kPatLoopState, true)) {
        entity->OnAnimationCompleted.Remove(this, &P002Horse::PlayOnceEnd);
        entity->OnAnimationCompleted.Add(this, &P002Horse::PlayOnceEnd);
    }
}

void P002Horse::PlayOnceEnd() {
    if (AnimatorEntity* entity = mAnimatorEntity.Get())
        entity->OnAnimationCompleted.Remove(this, &P002Horse::PlayOnceEnd);
    AtLessOnce = true;
    // With the finger still down "aniHeart" keeps looping in the animator.
    if ((IsPlaying(kPatLoopState) || IsPlaying(kPatStartState)) && TouchEnd) EndPat();
}

void P002Horse::EndPat() {
    // Overplay is allowed because the loop or the start state is still running at this point.
    PlayState(kPatEndState, true);
    RestartIdleTimer();
}

// ---- turning ----------------------------------------------------------------------------

void P002Horse::ResetLookAt() {
    mRoleAngle = mOrginAngle;
    TurnTo(GetTransform(), mRoleAngle, kResetTurnTime);
}

void P002Horse::TurnTo(engine::Transform* t, float yaw, float duration) {
    if (!t) return;
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // An older tween would otherwise keep pulling the same transform towards its outdated yaw.
    tweens.Kill(t, false);
    tweens.Rotate(t, {0.0f, yaw, 0.0f}, duration, engine::RotateMode::Shortest, true);
}

}  // namespace NORVA
