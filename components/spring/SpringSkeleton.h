#pragma once
#include <vector>

#include "components/spring/SpringBone.h"
#include "components/spring/SpringCollider.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// Swings chains of bones (hair, tails) after each frame's animation pose:
// every bone follows a simulated tip pulled by gravity with a wandering part,
// drag and stiffness, kept at its rest length and out of the colliders.
class SpringSkeleton : public engine::Script {
    ENGINE_TYPE(SpringSkeleton, engine::Script)
public:
    engine::Vector3 Gravity{0.0f, -0.0001f, 0.0f};
    engine::Vector3 RandomGravity{0.0f, 0.0f, 0.0f};
    float RandomGravitySpeed = 1.0f;
    float StiffnessScale = 0.01f;
    float DynamicRatio = 1.0f;
    float DragScale = 0.4f;

    const std::vector<SpringCollider>& SpringColliders() const { return mSpringColliders; }
    const std::vector<SpringBone>& SpringBones() const { return mSpringBones; }
    // Direct access for code that builds or rebinds a skeleton.
    std::vector<SpringCollider>& MutableSpringColliders() { return mSpringColliders; }
    std::vector<SpringBone>& MutableSpringBones() { return mSpringBones; }

    void SetEnable(bool isEnable);
    // Multiplies bone radii, then collider radii; repeated calls compound.
    void SetScale(float scale);
    // Records the current pose of every bone as its rest pose.
    void ResetPosture();

    // Rebinds the skeleton on `rendererObject` (if any) to same-named targets.
    static void RebindToTargets(engine::GameObject* rendererObject, const std::vector<engine::Transform*>& targetBones);

protected:
    void Awake() override { ResetPosture(); }
    void LateUpdate() override;

private:
    std::vector<SpringCollider> mSpringColliders;
    std::vector<SpringBone> mSpringBones;
};

}  // namespace NORVA
