/*
 * Places a sphere in the world and tests rays against it. WorldCenter and WorldRadius apply the
 * transform, or fall back to the local values without one, and both GetBounds and Raycast build on
 * them, so the box and the hit test agree on the same shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(SphereCollider)

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) {
    b.Field("center", &SphereCollider::mCenter);
    b.Field("radius", &SphereCollider::mRadius, [](SphereCollider& c, const nlohmann::json& j) {
        if (j.is_number()) c.SetRadius(j.get<float>());
    });
}

void SphereCollider::SetRadius(float radius) { mRadius = std::fabs(radius); }

Vector3 SphereCollider::WorldCenter() const {
    const Transform* t = GetTransform();
    return t ? t->TransformPoint(mCenter) : mCenter;
}

float SphereCollider::WorldRadius() const {
    const Transform* t = GetTransform();
    if (!t) return mRadius;
    const Vector3 s = t->GetLossyScale();
    // A radius of 0.5 under scale (1, -3, 2) becomes 1.5.
    return mRadius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::GetBounds() const {
    const float r = WorldRadius();
    return Bounds(WorldCenter(), Vector3(r, r, r) * 2.0f);
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Vector3& dir = ray.Direction();
    // The negated comparison also turns away a NaN distance.
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    const Vector3 c = WorldCenter();
    const float r = WorldRadius();
    if (!(r > 0.0f)) return false;
    const Vector3 oc = ray.Origin() - c;
    // Solves t*t + 2*b*t + k = 0 for a unit direction. From 5 units before a sphere of radius 1, b
    // is -5 and k is 24, so disc is 1 and the near hit lies at t = 4.
    const float b = Vector3::Dot(oc, dir);
    const float k = oc.SqrMagnitude() - r * r;
    // Starting inside is not a hit; neither is a sphere behind the origin.
    if (k <= 0.0f || b > 0.0f) return false;
    const float disc = b * b - k;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;

    // The hit is written only after the last rejection, so a miss leaves the caller's values
    // alone.
    hit.point = ray.GetPoint(t);
    hit.normal = ((hit.point - c) / r).Normalized();
    hit.distance = t;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.textureCoord = Vector2::Zero();
    hit.rigidbody = GetAttachedRigidbody();
    return true;
}

}  // namespace engine
