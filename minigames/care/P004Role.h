#pragma once

#include "characters/PrincessRole.h"
#include "components/entity/AnimatorEntity.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
}

namespace NORVA {

class DragObject;

// The princess of the feeding game: the princess role turning about the
// vertical axis while she is dragged (a quarter degree per UI unit, at most
// 15 degrees a step, dragging right turns her to negative yaw); she keeps the
// new yaw (the turning of the dress-up horse, P002Horse).
class P004Role : public PrincessRole {
    ENGINE_TYPE(P004Role, PrincessRole)
public:
    static constexpr int kEyelashMaterialIndex = 4;

    P004Role() = default;

    // PrincessRole::Replace with the princess key "1001".
    static P004Role* Replace(engine::GameObject* go);

    void SuperAwake() override;
    void SuperStart() override;
    void SuperDestroy() override;

    bool OnTouchSelfBegin(DragObject* sender);
    // Handled, so the drag component does not tween the princess back.
    bool OnTouchSelfEnd(DragObject* sender);
    bool OnMoveSelf(DragObject* sender, engine::Vector2 delta);
    // Back to the first yaw in 0.6 s.
    void ResetLookAt();
    // The fifth material of the eyelash slot's renderer (this renderer's own
    // copy); null, with a warning, when it has fewer.
    engine::Material* GetEyelashMaterial();

    AnimatorEntity* OldAnimatorEntity() const { return mAnimatorEntity.Get(); }
    bool IsMoved() const { return mIsMoved; }
    float GetRoleAngle() const { return mRoleAngle; }

private:
    void InitTouchEvent();

    engine::Ref<AnimatorEntity> mAnimatorEntity;
    bool mIsMoved = false;
    float mRoleAngle = 0.0f;
    float mOrginAngle = 0.0f;
};

}  // namespace NORVA
