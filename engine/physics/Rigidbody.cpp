/*
 * Gathers what other code asks of a body between physics steps and spends it in Integrate.
 * AddForce and AddTorque fill four accumulators, two for accelerations spread over the step and
 * two for velocity changes taken at once; Integrate turns them into velocities, the velocities
 * into a new pose on the transform, and then empties them. MovePosition and MoveRotation only
 * store a target and raise a flag for the next Integrate to use up. Enabling the component enters
 * it in the physics body registry, and disabling takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(Rigidbody)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& b) {
    // Mass and both drags load through their setters, so data is clamped just as calls are; a
    // value that is not a number leaves the field unchanged.
    b.Field("mass", &Rigidbody::mMass, [](Rigidbody& r, const nlohmann::json& j) {
        if (j.is_number()) r.SetMass(j.get<float>());
    });
    b.Field("drag", &Rigidbody::mDrag, [](Rigidbody& r, const nlohmann::json& j) {
        if (j.is_number()) r.SetDrag(j.get<float>());
    });
    b.Field("angularDrag", &Rigidbody::mAngularDrag, [](Rigidbody& r, const nlohmann::json& j) {
        if (j.is_number()) r.SetAngularDrag(j.get<float>());
    });
    b.Field("isKinematic", &Rigidbody::mIsKinematic);
    b.Field("useGravity", &Rigidbody::mUseGravity);
    b.Field("velocity", &Rigidbody::mVelocity);
    b.Field("angularVelocity", &Rigidbody::mAngularVelocity);
}

Rigidbody::~Rigidbody() {
    // An index of zero or more means the registry still has a place for this body, which must not
    // outlive it.
    if (mRegistryIndex >= 0) Physics::UnregisterBody(this);
}

void Rigidbody::OnEnable() { Physics::RegisterBody(this); }
void Rigidbody::OnDisable() { Physics::UnregisterBody(this); }

// The floor keeps AddForce and AddTorque from dividing by zero.
void Rigidbody::SetMass(float mass) { mMass = (std::isfinite(mass) && mass > 1e-7f) ? mass : 1e-7f; }

void Rigidbody::SetKinematic(bool kinematic) {
    mIsKinematic = kinematic;
    if (kinematic) {
        // Pushes gathered while dynamic are dropped, so they cannot act if the body turns dynamic
        // again before the next step.
        mAccel = mDeltaV = mAngularAccel = mDeltaW = Vector3::Zero();
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (mIsKinematic) return;
    switch (mode) {
        // With mass 2, a Force of 10 adds 5 to the acceleration, which a 0.02 s step turns into
        // 0.1 of velocity; an Impulse of 10 adds the whole 5.
        case ForceMode::Force: mAccel += force / mMass; break;
        case ForceMode::Acceleration: mAccel += force; break;
        case ForceMode::Impulse: mDeltaV += force / mMass; break;
        case ForceMode::VelocityChange: mDeltaV += force; break;
    }
}

// Unit inertia: torques act like forces on the angular velocity.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (mIsKinematic) return;
    switch (mode) {
        case ForceMode::Force: mAngularAccel += torque / mMass; break;
        case ForceMode::Acceleration: mAngularAccel += torque; break;
        case ForceMode::Impulse: mDeltaW += torque / mMass; break;
        case ForceMode::VelocityChange: mDeltaW += torque; break;
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    mMovePosition = position;
    mHasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    mMoveRotation = rotation.Normalized();
    mHasMoveRotation = true;
}

Vector3 Rigidbody::GetPosition() const {
    const Transform* t = GetTransform();
    return t ? t->GetPosition() : Vector3::Zero();
}

Quaternion Rigidbody::GetRotation() const {
    const Transform* t = GetTransform();
    return t ? t->GetRotation() : Quaternion::Identity();
}

void Rigidbody::Integrate(float dt) {
    Transform* t = GetTransform();
    if (!t) return;
    // Requested poses come before the kinematic test, since kinematic bodies obey them too.
    if (mHasMovePosition) t->SetPosition(mMovePosition);
    if (mHasMoveRotation) t->SetRotation(mMoveRotation);
    const bool movedPos = mHasMovePosition;
    const bool movedRot = mHasMoveRotation;
    mHasMovePosition = mHasMoveRotation = false;

    if (!mIsKinematic && dt > 0.0f) {
        Vector3 accel = mAccel;
        if (mUseGravity) accel += Physics::GetGravity();
        mVelocity += mDeltaV + accel * dt;
        mAngularVelocity += mDeltaW + mAngularAccel * dt;
        // Dividing keeps the factor between 0 and 1, so even a huge drag cannot reverse the
        // motion.
        if (mDrag > 0.0f) mVelocity *= 1.0f / (1.0f + mDrag * dt);
        if (mAngularDrag > 0.0f) mAngularVelocity *= 1.0f / (1.0f + mAngularDrag * dt);
        // A body moved this step is placed exactly where it was told.
        if (!movedPos) t->SetPosition(t->GetPosition() + mVelocity * dt);
        const float w = mAngularVelocity.Magnitude();
        if (!movedRot && w > 1e-9f && std::isfinite(w)) {
            // Radians to degrees: 1 rad/s over 0.02 s turns about 1.15 degrees. The turn
            // multiplies from the left because its axis is in world space.
            const float deg = w * dt * 57.29577951308232f;
            t->SetRotation((Quaternion::AngleAxis(deg, mAngularVelocity / w) * t->GetRotation()).Normalized());
        }
    }
    mAccel = mDeltaV = mAngularAccel = mDeltaW = Vector3::Zero();
}

}  // namespace engine
