#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;

// A renderer of a mesh bound to a skeleton: the mesh, the transforms of its
// bones (in the mesh's bone order) and the root bone. A vertex bound to a live
// bone is drawn where that bone carries it from the bind pose; any other
// vertex is drawn in the renderer's own space. Submesh i is drawn with
// material i.
//
// Template fields: "mesh" (as MeshFilter's), "bones": [{"ref": path}...],
// "rootBone": {"ref": path}.
class SkinnedMeshRenderer : public Renderer {
    ENGINE_TYPE(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer() = default;

    Mesh* GetSharedMesh() const { return mMesh.Get(); }
    void SetSharedMesh(AssetRef<Mesh> mesh) { mMesh = std::move(mesh); }

    // The bones in order; destroyed ones read as null.
    std::vector<Transform*> GetBones() const;
    void SetBones(const std::vector<Transform*>& bones);
    int GetBoneCount() const { return static_cast<int>(mBones.size()); }
    // The bone at an index, or null (out of range or destroyed).
    Transform* GetBone(int index) const;
    Transform* GetRootBone() const { return mRootBone.Get(); }
    void SetRootBone(Transform* root) { mRootBone = root; }

    // Per bone, the matrix that carries a bind-pose vertex of the mesh to the
    // world: the bone's world matrix times its bind pose, or the renderer's
    // world matrix for a destroyed bone. Empty when the mesh has no bone
    // indices (every vertex follows the renderer). `out` keeps its capacity.
    void GetSkinMatrices(std::vector<Matrix4x4>& out) const;
    // The matrix vertex i follows, from GetSkinMatrices' result.
    const Matrix4x4& SkinMatrixOf(size_t vertex, const std::vector<Matrix4x4>& skin, const Matrix4x4& toWorld) const;

    // The mesh in its current pose, as it is drawn, into `mesh`: vertices in
    // the renderer's own space, with the shared mesh's texture coordinates,
    // colours and submeshes (normals recalculated when it has any). The
    // result has no bones. Without a shared mesh `mesh` is left empty.
    void BakeMesh(Mesh& mesh) const;

    // The mesh's bounds around the renderer's transform (for draw order).
    Bounds GetBounds() const override;

private:
    AssetRef<Mesh> mMesh;
    std::vector<Ref<Transform>> mBones;
    Ref<Transform> mRootBone;
};

}  // namespace engine
