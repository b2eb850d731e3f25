/*
 * Clamps a joint's local rotation around a stored default. Apply is the shared path: it takes the
 * turn away from the default, passes it to the subclass's Limit and writes the result back. The
 * default must therefore be set before Apply gives a meaningful limit.
 */
#include "components/ik/JointRotationLimit.h"

#include <cmath>

#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace NORVA {

using engine::Quaternion;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(JointRotationLimit)
ENGINE_IMPLEMENT_TYPE(JointAngleLimit)
ENGINE_IMPLEMENT_TYPE(JointHingeLimit)

void JointRotationLimit::Reflect(engine::TypeBuilder<JointRotationLimit>& b) {
    b.Field("DefaultLocalRotation", &JointRotationLimit::DefaultLocalRotation);
}
void JointAngleLimit::Reflect(engine::TypeBuilder<JointAngleLimit>& b) {
    b.Field("MaxAngle", &JointAngleLimit::MaxAngle);
}
void JointHingeLimit::Reflect(engine::TypeBuilder<JointHingeLimit>& b) {
    b.Field("Axis", &JointHingeLimit::Axis);
    b.Field("MinAngle", &JointHingeLimit::MinAngle);
    b.Field("MaxAngle", &JointHingeLimit::MaxAngle);
}

void JointRotationLimit::Apply() {
    engine::Transform* t = GetTransform();
    if (!t) return;
    // A joint at its default gives the identity here; multiplying by the default on the left below
    // turns the limited result back into a local rotation.
    const Quaternion relative = Quaternion::Inverse(DefaultLocalRotation) * t->GetLocalRotation();
    t->SetLocalRotation((DefaultLocalRotation * Limit(relative)).Normalized());
}

void JointRotationLimit::SetDefaultLocalRotation() {
    if (engine::Transform* t = GetTransform()) DefaultLocalRotation = t->GetLocalRotation();
}

Quaternion JointAngleLimit::Limit(const Quaternion& relative) const {
    // With MaxAngle 45 a turn of 60 degrees is cut to 45 and one of 30 stays. A negative MaxAngle
    // counts as 0 and pins the joint to its default.
    return Quaternion::RotateTowards(Quaternion::Identity(), relative, engine::Mathf::Max(0.0f, MaxAngle));
}

Quaternion JointHingeLimit::Limit(const Quaternion& relative) const {
    const Vector3 axis = Axis.Normalized();
    if (axis.SqrMagnitude() == 0.0f) return Quaternion::Identity();
    // Swing-twist split: keep only the twist about the axis, then clamp it.
    Vector3 v{relative.x, relative.y, relative.z};
    Vector3 p = axis * Vector3::Dot(v, axis);
    Quaternion twist{p.x, p.y, p.z, relative.w};
    const float len = std::sqrt(twist.x * twist.x + twist.y * twist.y + twist.z * twist.z + twist.w * twist.w);
    // A half turn about a perpendicular axis has no twist part and would make the division below
    // fail.
    if (len < 1e-6f) return Quaternion::Identity();
    twist = Quaternion{twist.x / len, twist.y / len, twist.z / len, twist.w / len};
    const float s = Vector3::Dot(Vector3{twist.x, twist.y, twist.z}, axis);
    float angle = 2.0f * std::atan2(s, twist.w) * engine::Mathf::Rad2Deg;
    // The doubled atan2 can reach 360 either way. A 270 degree twist becomes -90, so limits of -45
    // and 45 clamp it to -45, the nearer side.
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    angle = engine::Mathf::Clamp(angle, MinAngle, MaxAngle);
    return Quaternion::AngleAxis(angle, axis);
}

}  // namespace NORVA
