/*
 * Lets ray casts hit the triangles of a mesh. The mesh comes from data, from a setter or, failing
 * those, from the object's MeshFilter on Awake. Raycast moves the ray into local space with a
 * cached inverse matrix, keeps the nearest triangle hit, and only then fills the result in world
 * space. GetBounds encloses the transformed local box, not the single vertices.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(MeshCollider)

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& b) {
    b.Field("convex", &MeshCollider::mConvex);
    b.Field("mesh", &MeshCollider::mMesh, [](MeshCollider& c, const nlohmann::json& j) {
        if (j.is_null()) {
            c.SetSharedMesh(nullptr);
            return;
        }
        // When no mesh can be made from the data, the present one stays; only an explicit null
        // clears it.
        if (auto mesh = Mesh::FromJson(j, "MeshCollider on '" + c.GetName() + "'")) c.SetSharedMesh(std::move(mesh));
    });
}

void MeshCollider::Awake() {
    Collider::Awake();
    // A mesh already assigned takes precedence over the filter's.
    if (mMesh) return;
    if (const MeshFilter* f = GetComponent<MeshFilter>()) {
        if (Mesh* m = f->GetSharedMesh()) mMesh = AssetRef<Mesh>(m);
    }
}

Bounds MeshCollider::GetBounds() const {
    const Mesh* mesh = mMesh.Get();
    const Bounds local = mesh ? mesh->GetBounds() : Bounds();
    const Transform* t = GetTransform();
    if (!t) return local;
    const Matrix4x4& m = t->LocalToWorldMatrix();
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Absolute entries keep rotated extents from cancelling out. Half sizes (1, 2, 3) turned 90
    // degrees about y become (3, 2, 1).
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
    return out;
}

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Mesh* mesh = mMesh.Get();
    const Transform* t = GetTransform();
    if (!mesh || !t || ray.Direction().SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    // The flag forces the first inverse whatever the stamp holds; after that, only a changed
    // transform costs a new one.
    if (!mToLocalValid || mToLocalStamp != t->ChangeStamp()) {
        mToLocal = t->LocalToWorldMatrix().Inverse();
        mToLocalStamp = t->ChangeStamp();
        mToLocalValid = true;
    }
    if (mToLocal.GetRow(3).w == 0.0f) return false;  // zero scale: nothing to hit

    // Affine transform: the ray parameter is the world distance in both spaces.
    const Vector3 o = mToLocal.MultiplyPoint3x4(ray.Origin());
    // Must not be normalized. Under a uniform scale of 2 its length is 0.5, so a local gap of 3
    // gives 3 / 0.5 = 6, the world distance.
    const Vector3 d = mToLocal.MultiplyVector(ray.Direction());
    const std::vector<Vector3>& v = mesh->GetVertices();
    const std::vector<int>& tri = mesh->GetTriangles();
    const std::vector<Vector2>& uv = mesh->GetUV();
    // Texture coordinates are used only when there is one per vertex, so the vertex indices are
    // valid for both arrays.
    const bool hasUV = uv.size() == v.size();
    const int vc = static_cast<int>(v.size());

    // Starts at the limit, so one comparison rejects both hits beyond range and hits behind a
    // nearer one.
    float best = maxDistance;
    int bestTri = -1;
    float bestU = 0.0f, bestV = 0.0f;
    // The Möller-Trumbore test, run on every triangle. One or two leftover indices at the end are
    // ignored.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const int i0 = tri[i], i1 = tri[i + 1], i2 = tri[i + 2];
        // A triangle naming a vertex that does not exist is skipped, and the rest are still
        // tested.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vc || i1 >= vc || i2 >= vc) continue;
        const Vector3& a = v[static_cast<size_t>(i0)];
        const Vector3 e1 = v[static_cast<size_t>(i1)] - a;
        const Vector3 e2 = v[static_cast<size_t>(i2)] - a;
        const Vector3 p = Vector3::Cross(d, e2);
        const float det = Vector3::Dot(e1, p);
        // The size of det is tested, not its sign, so triangles are hit from both sides.
        if (std::fabs(det) < 1e-12f) continue;  // parallel or degenerate
        const float inv = 1.0f / det;
        const Vector3 s = o - a;
        // bu and bv are the weights of the second and third corners; the hit is inside when
        // neither is negative and their sum is at most 1.
        const float bu = Vector3::Dot(s, p) * inv;
        if (bu < 0.0f || bu > 1.0f) continue;
        const Vector3 q = Vector3::Cross(s, e1);
        const float bv = Vector3::Dot(d, q) * inv;
        if (bv < 0.0f || bu + bv > 1.0f) continue;
        const float dist = Vector3::Dot(e2, q) * inv;
        if (dist < 0.0f || dist > best) continue;
        if (bestTri >= 0 && dist == best) continue;  // the first of equal hits stays
        best = dist;
        bestTri = static_cast<int>(i);
        bestU = bu;
        bestV = bv;
    }
    if (bestTri < 0) return false;

    const size_t k = static_cast<size_t>(bestTri);
    const Vector3& a = v[static_cast<size_t>(tri[k])];
    const Vector3& b = v[static_cast<size_t>(tri[k + 1])];
    const Vector3& c = v[static_cast<size_t>(tri[k + 2])];
    // The transposed inverse keeps the normal perpendicular to the surface under uneven scale.
    Vector3 n = mToLocal.Transpose().MultiplyVector(Vector3::Cross(b - a, c - a)).Normalized();
    if (Vector3::Dot(n, ray.Direction()) > 0.0f) n = n * -1.0f;  // facing the ray

    hit.point = ray.GetPoint(best);
    hit.normal = n;
    hit.distance = best;
    hit.collider = const_cast<MeshCollider*>(this);
    if (hasUV) {
        // The first corner takes the remaining weight: bestU = 0.25 and bestV = 0.25 leave it 0.5.
        const float w = 1.0f - bestU - bestV;
        hit.textureCoord = uv[static_cast<size_t>(tri[k])] * w + uv[static_cast<size_t>(tri[k + 1])] * bestU +
                           uv[static_cast<size_t>(tri[k + 2])] * bestV;
    } else {
        hit.textureCoord = Vector2::Zero();
    }
    hit.rigidbody = GetAttachedRigidbody();
    return true;
}

}  // namespace engine
