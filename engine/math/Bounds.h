#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box stored as center and extents (half size). Plain, trivially copyable.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // `size` is the full size; extents = size / 2.
    constexpr Bounds(const Vector3& centerValue, const Vector3& size) : center(centerValue), extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows the box to include the point / the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows every side by amount / 2 (amount is added to the size).
    void Expand(float amount);

    // Inclusive of the faces.
    bool Contains(const Vector3& point) const;
    // Inclusive of touching faces.
    bool Intersects(const Bounds& other) const;
    // Slab test. On a hit, distance is the distance along the ray to the entry point,
    // or 0 when the origin is inside the box. A ray with a zero direction never hits.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0.0f;
        return IntersectRay(ray, ignored);
    }
    // Closest point on or inside the box.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine
