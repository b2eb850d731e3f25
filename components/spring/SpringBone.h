#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "components/spring/SpringCollider.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// One swinging bone: a simulated tip point that the bone turns toward.
class SpringBone {
public:
    engine::Ref<engine::Transform> FixTransform;  // the child marking the tip; read by ResetPosture only
    engine::Ref<engine::Transform> transform;
    float Stiffness = 1.0f;
    float Radius = 0.05f;
    float Drag = 1.0f;
    float DynamicRatio = 1.0f;
    bool IsEnable = true;

    engine::Quaternion mInitialLocalRotation = engine::Quaternion::Identity();
    engine::Vector3 mInitialLocalRecover;  // unit direction to the tip, bone space
    engine::Vector3 mCurrReferencePos;
    engine::Vector3 mPrevReferencePos;
    float mInitialSpringLength = 0.0f;

    // Records the current pose as the rest pose and enables the bone.
    void ResetPosture();
    // One simulation step (one per frame, independent of its duration).
    void UpdateSpring(float dynamicRatio, const engine::Vector3& gravity, float dragScale, float stiffnessScale,
                      const std::vector<SpringCollider>& colliders);
    void DrawDebug() const {}

private:
    engine::Vector3 Constrain(const engine::Vector3& bonePos, const engine::Vector3& p) const;
};

void from_json(const nlohmann::json& j, SpringBone& b);

}  // namespace NORVA
