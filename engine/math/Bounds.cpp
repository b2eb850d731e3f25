/*
 * Box arithmetic for growing, overlap, ray and distance queries. Most methods derive the two
 * corners from center and extents and work on those, and the growing ones that take a point or a
 * box store their result through SetMinMax.
 */
#include "engine/math/Bounds.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Corners (0, 0, 0) and (4, 2, 2) give extents and center of (2, 1, 1). The corners are not
// sorted, so min must not exceed max on any axis.
void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, since the box stays aligned to the axes.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
    const float half = amount * 0.5f;
    extents += Vector3{half, half, half};
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 mn = Min();
    const Vector3 mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 mn = Min(), mx = Max(), omn = o.Min(), omx = o.Max();
    return mn.x <= omx.x && mx.x >= omn.x && mn.y <= omx.y && mx.y >= omn.y && mn.z <= omx.z && mx.z >= omn.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.0f;
    const Vector3& o = ray.Origin();
    const Vector3& d = ray.Direction();
    if (d.SqrMagnitude() == 0.0f) {
        return false;
    }
    const Vector3 mn = Min();
    const Vector3 mx = Max();
    // The stretch of the ray inside all slabs so far. A slab from 2 to 4, seen from 0 with
    // direction 1, narrows it to [2, 4].
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = o[axis];
        const float dir = d[axis];
        if (std::fabs(dir) < 1e-12f) {
            // Parallel to this slab: must already lie within it.
            if (origin < mn[axis] || origin > mx[axis]) {
                return false;
            }
            continue;
        }
        float t1 = (mn[axis] - origin) / dir;
        float t2 = (mx[axis] - origin) / dir;
        if (t1 > t2) {
            const float tmp = t1;
            t1 = t2;
            t2 = tmp;
        }
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        // Either the slabs share no stretch of the ray, or the box lies wholly behind the origin.
        if (tNear > tFar || tFar < 0.0f) {
            return false;
        }
    }
    // An origin inside the box has a negative entry value, reported as 0.
    distance = Mathf::Max(0.0f, tNear);
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return Vector3::Max(Min(), Vector3::Min(Max(), p)); }

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

}  // namespace engine
