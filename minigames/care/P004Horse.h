#pragma once
#include <array>
#include <functional>
#include <string>

#include "characters/HorseRole.h"
#include "components/effects/RandomIdleController.h"
#include "components/entity/AnimatorEntity.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/runtime/Routine.h"
#include "framework/P004Timer.h"

namespace NORVA {

class DragObject;

// The horse of the feeding game: the horse role plus touch reactions, walks
// on the walkable ground, and tiring.
//
// - A tap while it stands in "aniIdle" plays "aniHigh"; a stroke plays
//   "aniHeart_A", "aniHeart" (looping while the finger stays, at least one
//   pass) and "aniHeart_B". Nothing reacts while it is not idle or eats.
// - Once a reaction has ended, 10 s without a touch make it tired
//   ("aniTired"); it then walks to "SleepPos" and lies down ("aniDown_A").
//   Before its first reaction an untouched horse just stays idle.
// - The scene may walk it with MoveTo or GetUpAndMove and place food with
//   the position helpers.
class P004Horse : public HorseRole {
    ENGINE_TYPE(P004Horse, HorseRole)
public:
    using OnHorseMoveEnd = std::function<void()>;

    static inline const std::string kIdle = "aniIdle";
    static inline const std::string kIdle01 = "aniIdle01";
    static inline const std::string kHigh = "aniHigh";
    static inline const std::string kHeartA = "aniHeart_A";
    static inline const std::string kHeart = "aniHeart";
    static inline const std::string kHeartB = "aniHeart_B";
    static inline const std::string kTired = "aniTired";
    static inline const std::string kDown = "aniDown";
    static inline const std::string kDownA = "aniDown_A";
    static inline const std::string kDownB = "aniDown_B";
    static inline const std::string kWalk = "aniWalk";
    static inline const std::string kRun = "aniRun2";

    static constexpr float kBlend = 0.1f;
    static constexpr float kSlowBlend = 0.2f;
    static constexpr float kTiredDelay = 10.0f;
    static constexpr float kWalkSpeed = 2.0f;
    static constexpr float kRunSpeed = 4.0f;
    static constexpr float kAngularSpeed = 180.0f;
    // An eating horse runs to targets farther than this.
    static constexpr float kRunDistance = 3.0f;
    static constexpr float kStopDelay = 0.25f;
    static constexpr float kFoodTurnSpeed = 120.0f;
    static constexpr float kResetTurnTime = 1.0f;
    static constexpr float kEatPosZ = -3.0f;
    static constexpr float kFoodPosBack = 2.0f;

    static constexpr float FoodPosZ = -4.9f;
    static constexpr float FloorHeight = 0.01221f;
    static constexpr float MaxHorDis = 2.0f;
    static constexpr float HorDeltaDis = 1.0f;

    P004Horse() = default;

    void SuperAwake() override;
    void SuperStart() override;
    void SuperDestroy() override;

    // Touch handlers of the horse's drag component.
    bool OnTouchSelfBegin(DragObject* sender);
    bool OnTouchSelfEnd(DragObject* sender);
    bool OnMoveSelf(DragObject* sender, engine::Vector2 delta);
    bool OnMoveSelfEnd(DragObject* sender);
    bool OnClickSelf(DragObject* sender);

    // Completion handlers of the animations.
    void PlayOnceEnd();
    void GetTouch();
    void GoBackIdle();
    void PlayTired();
    void GoToSleep();
    void WaitForMove();

    // Walks to `targetPos` ("aniWalk", or "aniRun2" at speed 4 when eating and
    // farther than 3) and calls `callBackA` once within `distance` of it
    // (no callback: idle with the tiring timer). `isNear` skips the walk.
    void MoveTo(engine::Vector3 targetPos, OnHorseMoveEnd callBackA, bool isNear, float distance);
    void GetUpAndMove(engine::Vector3 targetPos);
    void StopMove();
    void StopCoro();
    // Back to the first yaw in 1 s.
    void ResetLookAt();

    // Food and eat positions on the feeding ground.
    engine::Vector3 CalculateFoodPos(engine::Vector3 dropPos) const;
    engine::Vector3 CalculateFoodPos(engine::Vector3 dropPos, engine::Vector3 screenPoint) const;
    engine::Vector3 CalculateEatPos(bool& isNear, engine::Vector3 foodPos) const;
    engine::Vector3 CalculateMovePos(engine::Vector3 pos) const;
    static bool IsInmovingRange(engine::Vector3 point, bool& isSleepPos);

    void InitRandomIdle();
    void RandomIdle();

    AnimatorEntity* OldAnimatorEntity() const { return mAnimatorEntity.Get(); }
    P004Timer* GetTimer() const { return mTimer.Get(); }
    engine::NavMeshAgent* GetNav() const { return nav.Get(); }
    bool IsTouchEnd() const { return TouchEnd; }
    bool IsAtLessOnce() const { return AtLessOnce; }
    float GetRoleAngle() const { return mRoleAngle; }

    static inline const std::array<std::string, 1> RandomIdleArr{"aniIdle01"};

    engine::Vector3 SleepPos;
    engine::Vector3 LeftBorderPos;
    engine::Vector3 RightBorderPos;
    engine::Ref<engine::Transform> defaultEatTF;
    engine::Ref<engine::Transform> EatPosWorld;
    engine::Ref<engine::Transform> FoodTF;
    bool IsEating = false;
    bool IsNear = false;
    engine::Vector3 tempPos;
    engine::Vector3 EatPos;
    OnHorseMoveEnd onHorseMoveEnd;

private:
    void InitTouchEvent();
    engine::Routine CheckMoveEnd(engine::Vector3 targetPos, float distance);
    bool Play(const std::string& name, float blend = kBlend, bool canOverplay = true);
    bool IsPlaying(const std::string& name) const;
    bool IsReacting() const;
    void StartTimer();
    void StopTimer();
    // Subscribes `handler` to the completion of the started state, once.
    void OnCompleted(void (P004Horse::*handler)());
    void Unsubscribe(void (P004Horse::*handler)());
    engine::Vector3 WorldPositionUnderArt(const std::string& name) const;

    engine::Ref<AnimatorEntity> mAnimatorEntity;
    engine::Ref<P004Timer> mTimer;
    engine::Ref<engine::NavMeshAgent> nav;
    engine::Ref<RandomIdleController> mRandomIdleController;
    float mRoleAngle = 0.0f;
    float mOrginAngle = 0.0f;
    bool TouchEnd = true;
    bool AtLessOnce = false;
};

}  // namespace NORVA
