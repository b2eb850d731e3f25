#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(BoxCollider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& b) {
    b.Field("center", &BoxCollider::mCenter);
    b.Field("size", &BoxCollider::mSize, [](BoxCollider& c, const nlohmann::json& j) { c.SetSize(j.get<Vector3>()); });
}

void BoxCollider::SetSize(const Vector3& size) { mSize = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}; }

Bounds BoxCollider::GetBounds() const {
    const Transform* t = GetTransform();
    if (!t) return Bounds(mCenter, mSize);
    const Matrix4x4& m = t->LocalToWorldMatrix();
    // The world box of a transformed box: each world extent is the sum of the
    // local extents weighted by the absolute matrix entries.
    const Vector3 e = mSize * 0.5f;
    Bounds out;
    out.center = m.MultiplyPoint3x4(mCenter);
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
    return out;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform* t = GetTransform();
    if (!t || ray.Direction().SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    if (mToLocalStamp != t->ChangeStamp()) {
        mToLocal = t->LocalToWorldMatrix().Inverse();
        mToLocalStamp = t->ChangeStamp();
    }
    const Matrix4x4& toLocal = mToLocal;
    if (toLocal.GetRow(3).w == 0.0f) return false;  // zero scale: the inverse is the zero matrix

    // The transform is affine, so the ray parameter is the same in both spaces:
    // a local hit at t is the world point origin + t * direction (unit), i.e.
    // t is the world distance.
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.Origin());
    const Vector3 d = toLocal.MultiplyVector(ray.Direction());
    const Vector3 lo = mCenter - mSize * 0.5f;
    const Vector3 hi = mCenter + mSize * 0.5f;

    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float t0 = (lo[a] - o[a]) / d[a];
        float t1 = (hi[a] - o[a]) / d[a];
        float sign = -1.0f;  // entering through the min face: outward normal is -axis
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = a;
            enterSign = sign;
        }
        if (t1 < tExit) tExit = t1;
        if (tEnter > tExit) return false;
    }
    // Starting inside (or with the box behind) is not a hit.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;

    Vector3 localNormal;
    localNormal[enterAxis] = enterSign;
    // Normals transform by the inverse transpose.
    const Vector3 n = toLocal.Transpose().MultiplyVector(localNormal).Normalized();

    hit.point = ray.GetPoint(tEnter);
    hit.normal = n;
    hit.distance = tEnter;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.textureCoord = Vector2::Zero();
    hit.rigidbody = GetAttachedRigidbody();
    return true;
}

}  // namespace engine
