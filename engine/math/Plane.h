#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Plane Dot(normal, p) + distance == 0 with a unit normal (zero when built from
// degenerate input). The positive side is the one the normal points to. Trivially copyable.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    constexpr Plane() = default;
    // distanceValue is the signed offset d of the plane equation (origin-to-plane = -d along normal).
    Plane(const Vector3& normalValue, float distanceValue)
        : normal(normalValue.Normalized()), distance(distanceValue) {}
    Plane(const Vector3& normalValue, const Vector3& point);
    // Normal follows Cross(b - a, c - a); collinear points give a zero normal.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed distance: positive on the normal side.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the positive (normal) side.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
    Plane Flipped() const { return Plane(-normal, -distance); }

    // Intersects the ray with the plane. `enter` receives the signed distance along
    // the ray (0 when the ray is parallel). Returns true only for a hit in front of the
    // origin (enter > 0); a plane behind the ray yields a negative enter and false.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
