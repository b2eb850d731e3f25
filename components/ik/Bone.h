#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace NORVA::NVIK {

// One joint of an IK chain.
class Bone {
public:
    engine::Ref<engine::Transform> Trans;
    float Weight = 1.0f;
    engine::Quaternion LastRotation = engine::Quaternion::Identity();    // world, left by the IK last frame
    engine::Quaternion MotionRotation = engine::Quaternion::Identity();  // world, from this frame's animation
};

void from_json(const nlohmann::json& j, Bone& b);

}  // namespace NORVA::NVIK
