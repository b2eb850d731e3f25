/*
 * Reads bones from JSON and bends a chain by writing joint rotations straight into the transforms.
 * The solver keeps no state, so each call starts from the pose it finds.
 */
#include "components/ik/IKSolverCCD.h"

#include <nlohmann/json.hpp>

#include "components/ik/JointRotationLimit.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"

namespace NORVA::NVIK {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void from_json(const nlohmann::json& j, Bone& b) {
    if (!j.is_object()) return;
    if (auto it = j.find("Trans"); it != j.end()) it->get_to(b.Trans);
    if (auto it = j.find("Weight"); it != j.end() && it->is_number()) b.Weight = it->get<float>();
}

void IKSolverCCD::Update(std::vector<Bone>& bones, float weightScale, const Vector3& target, int iterationNum) {
    if (iterationNum < 1 || bones.size() < 2) return;
    Transform* tipT = bones.back().Trans.Get();
    if (!tipT) return;
    const float dt = engine::Time::DeltaTime();
    for (int it = 0; it < iterationNum; ++it) {
        // The tip's position is read afresh for each joint, since the joint turned just before may
        // have moved it.
        for (int i = static_cast<int>(bones.size()) - 2; i >= 0; --i) {
            Transform* joint = bones[i].Trans.Get();
            if (!joint) continue;
            const Vector3 p = joint->GetPosition();
            const Quaternion r = Quaternion::FromToRotation(tipT->GetPosition() - p, target - p);
            const Quaternion cur = joint->GetRotation();
            // With both weights 1 and a 0.02 s frame, f is 0.02, so more iterations bring a faster
            // approach.
            const float f = engine::Mathf::Clamp01(bones[i].Weight * weightScale * dt);
            joint->SetRotation(Quaternion::Slerp(cur, r * cur, f));
            // Limiting at once lets the joints nearer the root correct for the pose that was
            // really reached.
            if (auto* limit = joint->GetGameObject()->GetComponent<JointRotationLimit>()) limit->Apply();
        }
    }
}

}  // namespace NORVA::NVIK
