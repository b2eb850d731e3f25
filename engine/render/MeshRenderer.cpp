/*
 * Finds the mesh to draw through the MeshFilter on the same object and turns its local bounds into
 * a world-space box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(MeshRenderer)

Mesh* MeshRenderer::GetDrawnMesh() const {
    GameObject* go = GetGameObject();
    MeshFilter* filter = go ? go->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->GetSharedMesh() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
    const Mesh* mesh = GetDrawnMesh();
    const Transform* t = GetTransform();
    if (!mesh || !t) return Renderer::GetBounds();
    // The id is compared as well as the stamp, because two different meshes can have the same
    // stamp.
    if (mCacheValid && mCachedMeshId == mesh->GetInstanceID() && mCachedMeshStamp == mesh->ChangeStamp() &&
        mCachedPoseStamp == t->ChangeStamp())
        return mCachedBounds;
    const Bounds local = mesh->GetBounds();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    const Vector3 lo = local.Min(), hi = local.Max();
    Bounds world(m.MultiplyPoint3x4(lo), Vector3::Zero());
    // All eight corners are needed, since a rotation can make any of them the outermost. Bits 0, 1
    // and 2 of i choose the high x, y and z: i = 5 gives (hi.x, lo.y, hi.z). Corner 0 is already
    // in the box.
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    mCachedBounds = world;
    mCachedMeshId = mesh->GetInstanceID();
    mCachedMeshStamp = mesh->ChangeStamp();
    mCachedPoseStamp = t->ChangeStamp();
    mCacheValid = true;
    return world;
}

}  // namespace engine
