#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// How AddForce interprets its vector.
enum class ForceMode {
    Force,           // mass-scaled, applied over the step (N)
    Acceleration,    // applied over the step, mass ignored (m/s^2)
    Impulse,         // mass-scaled, applied at once (N*s)
    VelocityChange,  // applied at once, mass ignored (m/s)
};

// A body that the physics step moves. Dynamic bodies integrate gravity,
// forces and their velocities every fixed step; kinematic bodies move only
// when told (MovePosition/MoveRotation or their transform). Colliders on this
// object and on objects below it (down to the next body) belong to the body:
// their trigger contacts are also reported to scripts on the body's object,
// and colliders of one body never touch each other.
class Rigidbody : public Component {
    ENGINE_TYPE(Rigidbody, Component)
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float GetMass() const { return mMass; }
    // Non-positive or non-finite masses are replaced by a tiny positive mass.
    void SetMass(float mass);
    float GetDrag() const { return mDrag; }
    void SetDrag(float drag) { mDrag = drag > 0.0f ? drag : 0.0f; }
    float GetAngularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag) { mAngularDrag = drag > 0.0f ? drag : 0.0f; }
    bool IsKinematic() const { return mIsKinematic; }
    void SetKinematic(bool kinematic);
    bool GetUseGravity() const { return mUseGravity; }
    void SetUseGravity(bool use) { mUseGravity = use; }

    // World-space linear velocity (units/s) and angular velocity (radians/s).
    Vector3 GetVelocity() const { return mVelocity; }
    void SetVelocity(const Vector3& v) { mVelocity = v; }
    Vector3 GetAngularVelocity() const { return mAngularVelocity; }
    void SetAngularVelocity(const Vector3& w) { mAngularVelocity = w; }

    // Forces and torques are gathered and used by the next physics step;
    // kinematic bodies ignore them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force moves the body as AddForce does, and
    // its moment about the centre of mass turns it, divided by the inertia.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // The centre of the body's colliders' bounds (its position without colliders).
    Vector3 GetWorldCenterOfMass() const;
    // The diagonal of the inertia of a solid box of the body's mass filling its
    // colliders' bounds (world axes), each at least a tiny positive value.
    Vector3 GetInertiaTensor() const;

    // Moves the body to a pose at the next physics step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 GetPosition() const;
    Quaternion GetRotation() const;

    // One physics step of this body. Called by the physics step.
    void Integrate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mIsKinematic = false;
    bool mUseGravity = true;
    Vector3 mVelocity;
    Vector3 mAngularVelocity;
    // Gathered until the next step: accelerations over the step and
    // immediate velocity changes.
    Vector3 mAccel;
    Vector3 mDeltaV;
    Vector3 mAngularAccel;
    Vector3 mDeltaW;
    bool mHasMovePosition = false;
    bool mHasMoveRotation = false;
    Vector3 mMovePosition;
    Quaternion mMoveRotation = Quaternion::Identity();
    int32_t mRegistryIndex = -1;  // place in the physics body registry
};

}  // namespace engine
