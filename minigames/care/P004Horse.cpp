/*
 * Runs the feeding horse as a chain of animations, with follow-up handlers hooked to the
 * animator's completion event through OnCompleted. SuperAwake gathers the components and scene
 * markers, and SuperStart then adds the touch handling that relies on them. A touch starts a
 * reaction, the end of the reaction starts the tiring timer, and the timer leads to the walk to
 * sleep. Walks go through MoveTo, which leaves the waiting to the CheckMoveEnd coroutine and ends
 * in a callback. TouchEnd and AtLessOnce together decide when a stroke may finish.
 */
#include "minigames/care/P004Horse.h"

#include <cmath>

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "engine/tween/TweenEngine.h"
#include "framework/QDUtils.h"
#include "minigames/care/P002Horse.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(P004Horse)

void P004Horse::Reflect(engine::TypeBuilder<P004Horse>& b) {
    b.Method("PlayOnceEnd", &P004Horse::PlayOnceEnd);
    b.Method("GetTouch", &P004Horse::GetTouch);
    b.Method("GoBackIdle", &P004Horse::GoBackIdle);
    b.Method("PlayTired", &P004Horse::PlayTired);
    b.Method("GoToSleep", &P004Horse::GoToSleep);
    b.Method("WaitForMove", &P004Horse::WaitForMove);
    b.Method("ResetLookAt", &P004Horse::ResetLookAt);
    b.Method("StopMove", &P004Horse::StopMove);
    b.Method("StopCoro", &P004Horse::StopCoro);
    b.Method("InitRandomIdle", &P004Horse::InitRandomIdle);
    b.Method("RandomIdle", &P004Horse::RandomIdle);
    b.Field("FoodTF", &P004Horse::FoodTF);
    b.Field("IsEating", &P004Horse::IsEating);
    b.Copy(&P004Horse::mRoleAngle);
    b.Copy(&P004Horse::mOrginAngle);
}

// ---- steps -------------------------------------------------------------------------------

void P004Horse::SuperAwake() {
    engine::GameObject* go = GetGameObject();
    // Set before the base step, so HorseRole::SuperAwake already finds it filled; keep this order.
    BonesRoot = QDUtils::FindGameObjectByNameInAllChildren(go, "Bip001");
    HorseRole::SuperAwake();
    // A model that already carries them keeps its own rather than getting a second.
    AnimatorEntity* entity = go->GetComponent<AnimatorEntity>();
    if (!entity) entity = go->AddComponent<AnimatorEntity>();
    mAnimatorEntity = entity;
    P004Timer* timer = go->GetComponent<P004Timer>();
    if (!timer) timer = go->AddComponent<P004Timer>();
    mTimer = timer;
    engine::NavMeshAgent* agent = go->GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = go->AddComponent<engine::NavMeshAgent>();
    agent->SetSpeed(kWalkSpeed);
    agent->SetAngularSpeed(kAngularSpeed);
    nav = agent;

    // Positions are copied once here, so moving a marker later changes neither the sleeping place
    // nor the food borders.
    SleepPos = WorldPositionUnderArt("SleepPos");
    LeftBorderPos = WorldPositionUnderArt("LeftBorderPos");
    RightBorderPos = WorldPositionUnderArt("RightBorderPos");
    engine::GameObject* eat = QDUtils::FindGameObjectByNameInAllChildren(go, "defaultEatTF");
    defaultEatTF = eat ? eat->GetTransform() : nullptr;
    engine::GameObject* eatWorld = QDUtils::FindGameObjectByName(eat, "EatPosWorld");
    EatPosWorld = eatWorld ? eatWorld->GetTransform() : nullptr;
}

void P004Horse::SuperStart() {
    HorseRole::SuperStart();
    InitTouchEvent();
    AtLessOnce = true;
}

void P004Horse::SuperDestroy() { HorseRole::SuperDestroy(); }

// A missing marker yields the origin instead of failing. With both border markers missing, the
// clamp range is 0 to 0 and food lands at x 0.
Vector3 P004Horse::WorldPositionUnderArt(const std::string& name) const {
    engine::GameObject* found = QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find("Art"), name);
    if (found) return found->GetTransform()->GetPosition();
    engine::Debug::LogWarning("P004Horse: no \"" + name + "\" under \"Art\"; the origin is used");
    return Vector3::Zero();
}

void P004Horse::InitTouchEvent() {
    engine::GameObject* go = GetGameObject();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    // With the centre below, the box covers y 0 to 3 and z -0.825 to 1.825 in the horse's local
    // space.
    box->SetSize({1.0f, 3.0f, 2.65f});
    box->SetCenter({0.0f, 1.5f, 0.5f});
    auto* drag = go->AddComponent<DragObject>();
    drag->CanDragMove = false;
    drag->NoTouchEffect = true;
    drag->OnTouchBegin.Add(this, &P004Horse::OnTouchSelfBegin);
    drag->OnTouchEnd.Add(this, &P004Horse::OnTouchSelfEnd);
    drag->OnMoving.Add(this, &P004Horse::OnMoveSelf);
    drag->OnMoveEnd.Add(this, &P004Horse::OnMoveSelfEnd);
    drag->OnClick.Add(this, &P004Horse::OnClickSelf);
    // The yaw at this moment is what ResetLookAt later returns to, so nothing should turn the
    // horse before this runs.
    mRoleAngle = mOrginAngle = GetTransform()->GetLocalEulerAngles().y;
}

// ---- animation helpers ----------------------------------------------------------------

bool P004Horse::Play(const std::string& name, float blend, bool canOverplay) {
    AnimatorEntity* entity = mAnimatorEntity.Get();
    return entity && entity->PlayAnimation(name, blend, 1, 1.0f, canOverplay, 0);
}

bool P004Horse::IsPlaying(const std::string& name) const {
    AnimatorEntity* entity = mAnimatorEntity.Get();
    return entity && entity->IsPlaying(name, 0);
}

bool P004Horse::IsReacting() const { return IsPlaying(kHeart) || IsPlaying(kHigh) || IsPlaying(kHeartA); }

void P004Horse::StartTimer() {
    // The callback holds a Ref and checks it, so a tick that comes after the horse is gone does
    // nothing.
    engine::Ref<P004Horse> self(this);
    P004Timer::StartToTick(
        mTimer,
        [self] {
            if (P004Horse* h = self.Get()) h->PlayTired();
        },
        kTiredDelay);
}

void P004Horse::StopTimer() {
    if (P004Timer* t = mTimer.Get()) t->IsStart = false;
}

// Removing first leaves one subscription however often a reaction is started. The handlers get no
// animation name, so they unsubscribe themselves when called, and those that depend on the current
// state check it with IsPlaying.
void P004Horse::OnCompleted(void (P004Horse::*handler)()) {
    AnimatorEntity* entity = mAnimatorEntity.Get();
    if (!entity) return;
    entity->OnAnimationCompleted.Remove(this, handler);
    entity->OnAnimationCompleted.Add(this, handler);
}

void P004Horse::Unsubscribe(void (P004Horse::*handler)()) {
    if (AnimatorEntity* entity = mAnimatorEntity.Get()) entity->OnAnimationCompleted.Remove(this, handler);
}

// ---- touches ----------------------------------------------------------------------------

bool P004Horse::OnTouchSelfBegin(DragObject* /*sender*/) { return false; }

// Handled: the drag component does not tween the horse back.
bool P004Horse::OnTouchSelfEnd(DragObject* /*sender*/) { return true; }

// Clearing AtLessOnce keeps a finger lift from cutting the reaction short before PlayOnceEnd has
// seen one full pass.
bool P004Horse::OnClickSelf(DragObject* /*sender*/) {
    if (IsEating || !IsPlaying(kIdle)) return false;
    StopCoro();
    AtLessOnce = false;
    Play(kHigh);
    OnCompleted(&P004Horse::PlayOnceEnd);
    StopTimer();
    return false;
}

// Runs for each move of the finger, but only a move that finds the horse idle starts the stroke.
// Later moves find a heart animation playing and merely hold off the tiring timer.
bool P004Horse::OnMoveSelf(DragObject* /*sender*/, Vector2 /*delta*/) {
    if (!IsEating && IsPlaying(kIdle)) {
        StopCoro();
        TouchEnd = false;
        AtLessOnce = false;
        Play(kHeartA);
        OnCompleted(&P004Horse::GetTouch);
    }
    StopTimer();
    return false;
}

// Ends the reaction only if a full pass is already done. If the finger lifts earlier, say during
// "aniHeart_A", only TouchEnd is noted and PlayOnceEnd ends the reaction after the first pass of
// "aniHeart".
bool P004Horse::OnMoveSelfEnd(DragObject* /*sender*/) {
    TouchEnd = true;
    if (IsReacting() && AtLessOnce) {
        Play(IsPlaying(kHigh) ? kIdle : kHeartB);
        StartTimer();
    }
    return false;
}

void P004Horse::GetTouch() {
    StopTimer();
    Unsubscribe(&P004Horse::GetTouch);
    // If something else has replaced the opening animation, the stroke is dropped here rather than
    // forced on.
    if (!IsPlaying(kHeartA)) return;
    Play(kHeart);
    OnCompleted(&P004Horse::PlayOnceEnd);
}

// Counterpart of OnMoveSelfEnd: whichever comes last, the end of the first pass or the lift of the
// finger, plays the closing animation and starts the timer. While the finger is still down, this
// only records the finished pass.
void P004Horse::PlayOnceEnd() {
    Unsubscribe(&P004Horse::PlayOnceEnd);
    AtLessOnce = true;
    if (IsReacting() && TouchEnd) {
        Play(IsPlaying(kHigh) ? kIdle : kHeartB, kSlowBlend);
        StartTimer();
    }
}

void P004Horse::PlayTired() {
    Play(kTired);
    OnCompleted(&P004Horse::GoToSleep);
}

void P004Horse::GoToSleep() {
    Unsubscribe(&P004Horse::GoToSleep);
    // The walk to sleep starts only from an idle state; if another animation is showing by now, it
    // is dropped.
    if (!IsPlaying(kIdle01) && !IsPlaying(kIdle)) return;
    engine::Ref<P004Horse> self(this);
    // Passing a callback replaces MoveTo's default one, so the timer is not restarted and the
    // lying horse does not tire again.
    MoveTo(
        SleepPos,
        [self] {
            P004Horse* h = self.Get();
            if (!h) return;
            h->ResetLookAt();
            h->Play(kDownA);
        },
        false, 0.1f);
}

void P004Horse::GoBackIdle() {
    Unsubscribe(&P004Horse::GoBackIdle);
    StartTimer();
    Play(kIdle);
}

void P004Horse::WaitForMove() {
    Unsubscribe(&P004Horse::WaitForMove);
    MoveTo(tempPos, nullptr, false, 0.1f);
}

// ---- movement ---------------------------------------------------------------------------

void P004Horse::MoveTo(Vector3 targetPos, OnHorseMoveEnd callBackA, bool isNear, float distance) {
    // The horse must not tire while walking. The default callback below restarts the timer on
    // arrival; a caller with its own callback has to do so itself if it wants tiring.
    StopTimer();
    IsNear = isNear;
    engine::NavMeshAgent* agent = nav.Get();
    if (IsEating && Vector3::Distance(targetPos, GetTransform()->GetPosition()) > kRunDistance) {
        Play(kRun, kBlend, false);
        if (agent) agent->SetSpeed(kRunSpeed);
    } else {
        Play(kWalk, kBlend, false);
    }
    if (!isNear && agent && agent->IsEnabled()) agent->SetDestination(targetPos);
    if (!callBackA) {
        engine::Ref<P004Horse> self(this);
        callBackA = [self] {
            P004Horse* h = self.Get();
            if (!h) return;
            h->StartTimer();
            h->Play(kIdle, kBlend, false);
        };
    }
    onHorseMoveEnd = std::move(callBackA);
    StartCoroutine(CheckMoveEnd(targetPos, distance));
}

engine::Routine P004Horse::CheckMoveEnd(Vector3 targetPos, float distance) {
    // A near target needs no walk, so the wait and the stop are skipped. Otherwise the distance is
    // checked every frame on all three axes, height included.
    if (!IsNear) {
        while (Vector3::Distance(GetTransform()->GetPosition(), targetPos) > distance) co_await engine::NextFrame{};
        if (engine::NavMeshAgent* agent = nav.Get()) agent->SetSpeed(kWalkSpeed);
        co_await engine::WaitForSeconds{kStopDelay};
        if (engine::NavMeshAgent* agent = nav.Get()) agent->Stop();
    }
    if (engine::NavMeshAgent* agent = nav.Get()) agent->SetSpeed(kWalkSpeed);
    // The callback may start the next move, which replaces onHorseMoveEnd.
    OnHorseMoveEnd callback = onHorseMoveEnd;
    engine::Transform* food = FoodTF.Get();
    // Only an eating horse with known food turns before the callback; in the other cases the
    // callback runs at once.
    if (!IsEating || !food) {
        if (IsEating) engine::Debug::LogWarning("P004Horse: eating without a FoodTF to face");
        if (callback) callback();
        co_return;
    }
    engine::Transform* t = GetTransform();
    Vector3 toFood = food->GetPosition() - t->GetPosition();
    // Dropping the height difference keeps the look direction level, so the turn is pure yaw.
    toFood.y = 0.0f;
    const float current = t->GetEulerAngles().y;
    const float target = engine::Quaternion::LookRotation(toFood).EulerAngles().y;
    // Turning at 120 degrees a second, a change from 30 to 120 degrees takes 90 / 120 = 0.75 s.
    const float duration = std::fabs(target - current) / kFoodTurnSpeed;
    const Vector3 euler = t->GetEulerAngles();
    engine::TweenEngine::Main()
        .Rotate(t, {euler.x, target, euler.z}, duration, engine::RotateMode::Shortest, false)
        .SetEase(engine::Ease::OutSine);
    // Waits as long as the tween runs, so the callback finds the horse already facing the food.
    co_await engine::WaitForSeconds{duration};
    if (callback) callback();
}

void P004Horse::GetUpAndMove(Vector3 targetPos) {
    // Ends a walk still being waited for; otherwise its CheckMoveEnd could fire the callback
    // stored for the new walk.
    StopCoro();
    if (!IsPlaying(kDown)) {
        MoveTo(targetPos, nullptr, false, 0.1f);
        return;
    }
    StopTimer();
    if (Play(kDownB, kBlend, false)) {
        // A lying horse has to stand up first, so the target is parked here until WaitForMove
        // picks it up when "aniDown_B" completes. If Play refuses the animation, no walk follows.
        tempPos = targetPos;
        OnCompleted(&P004Horse::WaitForMove);
    }
}

void P004Horse::StopMove() {
    engine::NavMeshAgent* agent = nav.Get();
    if (agent && agent->IsEnabled()) agent->Stop();
}

// Halting the agent alone would leave CheckMoveEnd waiting; stopping the coroutines as well means
// the pending move callback is not called.
void P004Horse::StopCoro() {
    StopMove();
    StopAllCoroutines();
}

void P004Horse::ResetLookAt() {
    mRoleAngle = mOrginAngle;
    P002Horse::TurnTo(GetTransform(), mOrginAngle, kResetTurnTime);
}

// ---- food and eat positions ----------------------------------------------------------------

Vector3 P004Horse::CalculateFoodPos(Vector3 dropPos) const {
    // Only x comes from the drop, held between the borders; height and depth are fixed.
    return {engine::Mathf::Clamp(dropPos.x, LeftBorderPos.x, RightBorderPos.x), FloorHeight, FoodPosZ};
}

// Picks where the horse stands to eat: 1 unit short of the food on the horse's side, or level with
// it when closer than that. With the horse at x 0, food at 3 gives x 2 and isNear false, food at
// 1.5 gives 0.5 and isNear true, and food at 0.5 gives 0.5.
Vector3 P004Horse::CalculateEatPos(bool& isNear, Vector3 foodPos) const {
    const float horseX = GetTransform()->GetPosition().x;
    const float dx = std::fabs(horseX - foodPos.x);
    isNear = dx < MaxHorDis;
    float x = foodPos.x;
    if (dx >= HorDeltaDis) x = foodPos.x > horseX ? foodPos.x - HorDeltaDis : foodPos.x + HorDeltaDis;
    return {x, FloorHeight, kEatPosZ};
}

// Targets behind the eating line (z above -3) are returned unchanged. Anything on or in front of
// it is treated as a food drop: z -4 is raised to -3, and the result is the eat position for that
// x.
Vector3 P004Horse::CalculateMovePos(Vector3 pos) const {
    if (pos.z < kEatPosZ) pos.z = kEatPosZ;
    if (pos.z > kEatPosZ) return pos;
    bool isNear = false;
    return CalculateEatPos(isNear, CalculateFoodPos(pos));
}

Vector3 P004Horse::CalculateFoodPos(Vector3 dropPos, Vector3 screenPoint) const {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) {
        engine::Debug::LogWarning("P004Horse: no main camera; the food stays at the drop's x");
        return CalculateFoodPos(dropPos);
    }
    // Keeps the drop's screen x but takes screen y and depth from screenPoint, then maps back to
    // the world, so the food stays under the same screen column before clamping.
    const Vector3 screen = cam->WorldToScreenPoint(dropPos);
    const Vector3 food = CalculateFoodPos(cam->ScreenToWorldPoint({screen.x, screenPoint.y, screenPoint.z}));
    if (std::fabs(GetTransform()->GetPosition().x - food.x) >= MaxHorDis) return food;
    bool isNear = false;
    const Vector3 eat = CalculateEatPos(isNear, food);
    // Near food is set exactly 2 units from the eat position, along the line towards its first
    // place. With the horse at x 0 and food at x 0.5, eat is at z -3 and the food moves from z
    // -4.9 to -5. The two z values always differ, so the direction is never zero.
    return eat + (food - eat).Normalized() * kFoodPosBack;
}

// Bounds are exclusive, and isSleepPos is written on every call. The sleeping corner lies inside
// the range: x 3, z 5 sets both results, while x 0, z 5 is only in range.
bool P004Horse::IsInmovingRange(Vector3 point, bool& isSleepPos) {
    const bool inRange = point.x > -5.0f && point.x < 5.0f && point.z > -6.0f && point.z < 10.0f;
    isSleepPos = inRange && point.x > 2.0f && point.z > 3.95f;
    return inRange;
}

// ---- random idle ---------------------------------------------------------------------------

void P004Horse::InitRandomIdle() {
    RandomIdleController* idle = GetGameObject()->AddComponent<RandomIdleController>();
    idle->OnTrigger.Add(this, &P004Horse::RandomIdle);
    mRandomIdleController = idle;
}

void P004Horse::RandomIdle() {
    if (IsPlaying(kIdle)) {
        // The index relies on the upper bound being exclusive: with one entry the pick is 0.
        const int pick = engine::Random::RangeInt(0, static_cast<int>(RandomIdleArr.size()));
        Play(RandomIdleArr[static_cast<size_t>(pick)]);
    }
    RandomIdleController* idle = mRandomIdleController.Get();
    if (!idle) return;
    // Done even when the horse was not idle and nothing played, so that the next random idle is
    // still scheduled.
    idle->intervalTime = P002Horse::NextIdleInterval();
    idle->SetIsEnable(true);
}

}  // namespace NORVA
