// Forces at a point: centre of mass and inertia from the body's colliders.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// The enclosing box of the enabled colliders that belong to `body`; false when it has none.
bool BodyBounds(const Rigidbody& body, Bounds& out) {
    bool any = false;
    for (Collider* c : body.GetComponentsInChildren<Collider>()) {
        if (!c->IsEnabled() || c->IsTrigger() || c->GetAttachedRigidbody() != &body) continue;
        const Bounds b = c->GetBounds();
        if (!any) out = b;
        else out.Encapsulate(b);
        any = true;
    }
    return any;
}
}  // namespace

Vector3 Rigidbody::GetWorldCenterOfMass() const {
    Bounds b;
    if (BodyBounds(*this, b)) return b.center;
    return GetPosition();
}

Vector3 Rigidbody::GetInertiaTensor() const {
    constexpr float kMin = 1e-6f;
    Bounds b;
    Vector3 s = BodyBounds(*this, b) ? b.Size() : Vector3::One();
    const float k = mMass / 12.0f;
    return {std::max(kMin, k * (s.y * s.y + s.z * s.z)), std::max(kMin, k * (s.x * s.x + s.z * s.z)),
            std::max(kMin, k * (s.x * s.x + s.y * s.y))};
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (mIsKinematic) return;
    AddForce(force, mode);
    const Vector3 torque = Vector3::Cross(position - GetWorldCenterOfMass(), force);
    // AddTorque divides by the mass in the mass-scaled modes; the inertia takes its place here.
    const Vector3 inertia = GetInertiaTensor();
    const Vector3 angular(torque.x / inertia.x, torque.y / inertia.y, torque.z / inertia.z);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: mAngularAccel += mode == ForceMode::Force ? angular : angular * mMass; break;
        case ForceMode::Impulse: mDeltaW += angular; break;
        case ForceMode::VelocityChange: mDeltaW += angular * mMass; break;
    }
}

}  // namespace engine
