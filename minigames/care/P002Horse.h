#pragma once
#include <array>
#include <string>

#include "characters/HorseRole.h"
#include "components/entity/AnimatorEntity.h"
#include "components/effects/RandomIdleController.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace NORVA {

class DragObject;

// The horse of the dress-up page: the horse role plus random idle poses,
// patting and turning.
//
// - Idle: a one-shot timer of 10, 12 or 14 s (drawn anew at every arming);
//   when it fires while the horse stands in "aniIdle", one of RandomIdleArr
//   plays.
// - Pat: a drag that begins on the head (more than 2.1 above the horse's
//   origin) plays "aniHeart_A", then "aniHeart" looping while the finger
//   stays (at least one full pass), then "aniHeart_B" once it is lifted.
// - Turn: a drag that begins lower turns the horse about its vertical axis,
//   0.25 degrees per UI unit of horizontal movement, at most 15 degrees a step.
class P002Horse : public HorseRole {
    ENGINE_TYPE(P002Horse, HorseRole)
public:
    static inline const std::string kIdleState = "aniIdle";
    static inline const std::string kPatStartState = "aniHeart_A";
    static inline const std::string kPatLoopState = "aniHeart";
    static inline const std::string kPatEndState = "aniHeart_B";
    static inline const std::array<std::string, 2> RandomIdleArr{"aniIdle01", "aniSide"};

    static constexpr float kAnimBlend = 0.1f;
    // A touch this far above the horse's origin is on the head.
    static constexpr float kPatHeight = 2.1f;
    static constexpr float kMaxDragStep = 60.0f;
    static constexpr float kDegreesPerUnit = -0.25f;
    static constexpr float kTurnTime = 0.15f;
    static constexpr float kResetTurnTime = 0.6f;
    // Idle interval: RangeInt(5, 8) doubled.
    static constexpr int kIdleRangeMin = 5;
    static constexpr int kIdleRangeMax = 8;

    P002Horse() = default;

    void SuperAwake() override;
    void SuperStart() override;
    void SuperDestroy() override;

    // The idle timer fired.
    void RandomIdle();
    // Two trigger boxes (body, head) and a drag component that does not move the horse.
    void InitTouchEvent();
    bool OnTouchSelfBegin(DragObject* sender);
    bool OnMoveSelf(DragObject* sender, engine::Vector2 delta);
    bool OnTouchSelfEnd(DragObject* sender);
    bool OnClickSelf(DragObject* sender);
    // Completion handlers of the pat chain.
    void GotoHeart();
    void PlayOnceEnd();
    // Back to the initial yaw in 0.6 s.
    void ResetLookAt();

    // Arms the idle timer with a fresh random interval and enables it.
    void RestartIdleTimer();
    // 10, 12 or 14 seconds from the engine's random source.
    static float NextIdleInterval();
    // Kills the tweens on `t` and tweens its local rotation to (0, yaw, 0).
    static void TurnTo(engine::Transform* t, float yaw, float duration);

    AnimatorEntity* OldAnimatorEntity() const { return mAnimatorEntity.Get(); }
    RandomIdleController* GetRandomIdleController() const { return mRandomIdleController.Get(); }
    float GetRoleAngle() const { return mRoleAngle; }
    float GetOrginAngle() const { return mOrginAngle; }
    const engine::Vector3& GetTouchPos() const { return toucPos; }
    bool IsTouchEnd() const { return TouchEnd; }
    bool IsAtLessOnce() const { return AtLessOnce; }

private:
    bool PlayState(const std::string& name, bool canOverplay);
    bool IsPlaying(const std::string& name) const;
    // "aniHeart_B" and the idle timer, closing a pat.
    void EndPat();

    engine::Ref<AnimatorEntity> mAnimatorEntity;
    engine::Ref<RandomIdleController> mRandomIdleController;
    float mRoleAngle = 0.0f;
    float mOrginAngle = 0.0f;
    engine::Vector3 toucPos;
    bool TouchEnd = true;
    bool AtLessOnce = false;
};

}  // namespace NORVA
