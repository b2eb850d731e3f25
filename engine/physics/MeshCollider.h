#pragma once
#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Mesh.h"

namespace engine {

// A collider made of a mesh's triangles, in the object's local space. When
// it wakes without a mesh it takes the shared mesh of the object's
// MeshFilter. Ray casts hit either face of a triangle and report the hit's
// texture coordinate (from the mesh's uv, interpolated; zero without uv).
// `convex` is kept for callers that tell solid from surface colliders; the
// triangles are tested the same way either way.
// Template fields: "mesh" (as MeshFilter's), "convex", "isTrigger".
class MeshCollider : public Collider {
    ENGINE_TYPE(MeshCollider, Collider)
public:
    MeshCollider() = default;

    Mesh* GetSharedMesh() const { return mMesh.Get(); }
    void SetSharedMesh(AssetRef<Mesh> mesh) { mMesh = std::move(mesh); }
    bool IsConvex() const { return mConvex; }
    void SetConvex(bool convex) { mConvex = convex; }

    Bounds GetBounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

protected:
    void Awake() override;

private:
    AssetRef<Mesh> mMesh;
    bool mConvex = false;
    mutable Matrix4x4 mToLocal;
    mutable uint64_t mToLocalStamp = 0;
    mutable bool mToLocalValid = false;
};

}  // namespace engine
