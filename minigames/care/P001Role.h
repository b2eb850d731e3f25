#pragma once
#include <string>

#include "characters/PrincessRole.h"
#include "components/entity/AnimatorEntity.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace NORVA {

class DragObject;

// The princess of the dress-up scene: the princess role with an animator
// entity, turning about the vertical axis by horizontal drags, and two
// animation-event receivers called by name from the model's clips.
class P001Role : public PrincessRole {
    ENGINE_TYPE(P001Role, PrincessRole)
public:
    // A drag step's horizontal movement (UI units) is clamped to this...
    static constexpr float kMaxDragStep = 60.0f;
    // ...and turns the princess by this many degrees per unit.
    static constexpr float kDegreesPerUnit = -0.25f;
    static constexpr float kTurnTime = 0.15f;
    static constexpr float kResetTurnTime = 0.6f;

    P001Role() = default;

    // PrincessRole::Replace for the princess key.
    static P001Role* Replace(engine::GameObject* go);

    void SuperAwake() override;
    void SuperStart() override;
    void SuperDestroy() override;

    // Tap target and drag turning: a trigger box and a non-moving drag component.
    void InitTouchEvent();
    bool OnTouchSelfBegin(DragObject* sender);
    bool OnMoveSelf(DragObject* sender, engine::Vector2 delta);
    // Handled, so the drag component does not tween the princess back.
    bool OnTouchSelfEnd(DragObject* sender);
    // Turns back to the yaw she had when the scene started.
    void ResetLookAt();

    // Animation-event receivers.
    void PoseEnding(const std::string& param);
    void AniFinish(const std::string& param);

    AnimatorEntity* OldAnimatorEntity() const { return mAnimatorEntity.Get(); }
    float GetRoleAngle() const { return mRoleAngle; }

    engine::Event<void()> OnPoseEnding;
    engine::Event<void()> OnAniFinish;

private:
    void TurnTo(float yaw, float duration);

    engine::Ref<AnimatorEntity> mAnimatorEntity;
    float mRoleAngle = 0.0f;
    float mOrginAngle = 0.0f;
};

}  // namespace NORVA
