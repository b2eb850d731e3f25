/*
 * Swings a bone by simulating one tail point and turning the bone to aim at it. ResetPosture
 * records the rest pose and puts the tail at FixTransform, so it has to run before the first
 * UpdateSpring. An update moves the tail, pushes it out of colliders and then rotates the bone,
 * keeping the last two tail positions for the next call.
 */
#include "components/spring/SpringBone.h"

#include <nlohmann/json.hpp>

#include "engine/scene/JsonRef.h"

namespace NORVA {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
template <typename T>
void ReadIf(const nlohmann::json& j, const char* key, T& out) {
    // A missing or null key leaves the field at its current value.
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}
}  // namespace

void from_json(const nlohmann::json& j, SpringCollider& c) {
    if (!j.is_object()) return;
    ReadIf(j, "Radius", c.Radius);
    ReadIf(j, "transform", c.transform);
}

void from_json(const nlohmann::json& j, SpringBone& b) {
    if (!j.is_object()) return;
    ReadIf(j, "FixTransform", b.FixTransform);
    ReadIf(j, "transform", b.transform);
    ReadIf(j, "Stiffness", b.Stiffness);
    ReadIf(j, "Radius", b.Radius);
    ReadIf(j, "Drag", b.Drag);
    ReadIf(j, "DynamicRatio", b.DynamicRatio);
    ReadIf(j, "IsEnable", b.IsEnable);
}

void SpringBone::ResetPosture() {
    Transform* t = transform.Get();
    Transform* fix = FixTransform.Get();
    if (t) mInitialLocalRotation = t->GetLocalRotation();
    if (t && fix) {
        // This is a direction in the bone's own space when FixTransform is its direct child.
        mInitialLocalRecover = fix->GetLocalPosition().Normalized();
        mInitialSpringLength = Vector3::Distance(t->GetPosition(), fix->GetPosition());
        // Two equal positions mean that the tail starts without velocity.
        mCurrReferencePos = mPrevReferencePos = fix->GetPosition();
    }
    IsEnable = true;
}

Vector3 SpringBone::Constrain(const Vector3& bonePos, const Vector3& p) const {
    return bonePos + (p - bonePos).Normalized() * mInitialSpringLength;
}

void SpringBone::UpdateSpring(float dynamicRatio, const Vector3& gravity, float dragScale, float stiffnessScale,
                              const std::vector<SpringCollider>& colliders) {
    const float r = DynamicRatio * dynamicRatio;
    Transform* t = transform.Get();
    if (r <= 0.0f || !t) return;

    // Starting from the rest rotation keeps turns from adding up over calls and makes the
    // stiffness term point along the rest direction.
    t->SetLocalRotation(mInitialLocalRotation);
    const Vector3 bonePos = t->GetPosition();
    const Vector3 force = gravity + (mPrevReferencePos - mCurrReferencePos) * (Drag * dragScale) +
                          (t->GetRotation() * mInitialLocalRecover) * (Stiffness * stiffnessScale);
    // The last step is repeated as velocity: moving from 1.0 to 1.2 leads to 1.4 before force is
    // added. No time step enters, so force is a displacement per call.
    const Vector3 next = mCurrReferencePos + (mCurrReferencePos - mPrevReferencePos) + force;
    Vector3 curr = Constrain(bonePos, next);

    for (const SpringCollider& c : colliders) {
        const Transform* ct = c.transform.Get();
        if (!ct) continue;
        const float R = Radius + c.Radius;
        const Vector3 centre = ct->GetPosition();
        if ((curr - centre).SqrMagnitude() < R * R) {
            curr = centre + (curr - centre).Normalized() * R;
            // Pushing the tail out changes its distance from the bone, so the length is restored
            // afterwards and takes precedence over the collider.
            curr = Constrain(bonePos, curr);
        }
    }

    mPrevReferencePos = mCurrReferencePos;
    mCurrReferencePos = curr;

    const Vector3 aim = t->LocalToWorldMatrix().MultiplyVector(mInitialLocalRecover);
    const Quaternion q = Quaternion::FromToRotation(aim, mCurrReferencePos - bonePos);
    // While disabled, the tail is still simulated but the bone stays in its rest rotation.
    // Otherwise r sets how far it turns toward the tail, with 1 being all the way.
    if (IsEnable) {
        const Quaternion rot = t->GetRotation();
        t->SetRotation(Quaternion::Lerp(rot, q * rot, r));
    }
}

}  // namespace NORVA
