#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// Keeps a joint's local rotation within limits around a default rotation.
class JointRotationLimit : public engine::Component {
    ENGINE_TYPE(JointRotationLimit, engine::Component)
public:
    engine::Quaternion DefaultLocalRotation = engine::Quaternion::Identity();

    // Clamps the joint's local rotation.
    void Apply();
    // Takes the joint's current local rotation as the default.
    void SetDefaultLocalRotation();

protected:
    // The limited rotation relative to the default.
    virtual engine::Quaternion Limit(const engine::Quaternion& relative) const { return relative; }
};

// Limits the turn away from the default to `Limit` degrees about any axis.
class JointAngleLimit : public JointRotationLimit {
    ENGINE_TYPE(JointAngleLimit, JointRotationLimit)
public:
    float MaxAngle = 45.0f;

protected:
    engine::Quaternion Limit(const engine::Quaternion& relative) const override;
};

// Allows only a turn about `Axis` (local), between `MinAngle` and `MaxAngle`.
class JointHingeLimit : public JointRotationLimit {
    ENGINE_TYPE(JointHingeLimit, JointRotationLimit)
public:
    engine::Vector3 Axis{1.0f, 0.0f, 0.0f};
    float MinAngle = -45.0f;
    float MaxAngle = 45.0f;

protected:
    engine::Quaternion Limit(const engine::Quaternion& relative) const override;
};

}  // namespace NORVA
