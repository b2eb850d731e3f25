/*
 * Poses a mesh bound to bones by giving a vertex one matrix, either its bone's or the renderer's
 * own. GetSkinMatrices builds the bone matrices for the current pose, SkinMatrixOf picks the one
 * for a vertex, and BakeMesh uses both to write a boneless mesh in the renderer's space. The
 * matrices are a snapshot, so they have to be fetched again after a bone moves.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/scene/JsonRef.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(SkinnedMeshRenderer)

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& b) {
    b.FieldSetter("mesh", [](SkinnedMeshRenderer& r, const nlohmann::json& j) {
        if (j.is_null()) {
            r.SetSharedMesh(nullptr);
            return;
        }
        // A null result leaves the current mesh in place, unlike an explicit null in the data,
        // which removes it.
        if (auto mesh = Mesh::FromJson(j, "SkinnedMeshRenderer on '" + r.GetName() + "'"))
            r.SetSharedMesh(std::move(mesh));
    });
    b.Copy(&SkinnedMeshRenderer::mMesh);
    b.Field("bones", &SkinnedMeshRenderer::mBones);
    b.Field("rootBone", &SkinnedMeshRenderer::mRootBone);
}

std::vector<Transform*> SkinnedMeshRenderer::GetBones() const {
    std::vector<Transform*> out;
    out.reserve(mBones.size());
    for (const auto& b : mBones) out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) { mBones.assign(bones.begin(), bones.end()); }

Transform* SkinnedMeshRenderer::GetBone(int index) const {
    if (index < 0 || index >= static_cast<int>(mBones.size())) return nullptr;
    return mBones[static_cast<size_t>(index)].Get();
}

void SkinnedMeshRenderer::GetSkinMatrices(std::vector<Matrix4x4>& out) const {
    out.clear();
    const Mesh* mesh = mMesh.Get();
    const Transform* t = GetTransform();
    if (!mesh || !t || mesh->GetBoneIndices().empty()) return;
    const auto& poses = mesh->GetBindPoses();
    const Matrix4x4& toWorld = t->LocalToWorldMatrix();
    for (size_t b = 0; b < mBones.size(); ++b) {
        const Transform* bone = mBones[b].Get();
        const Matrix4x4 pose = b < poses.size() ? poses[b] : Matrix4x4();
        // Applied right to left: the bind pose takes the vertex into the bone's space, then the
        // bone takes it to the world. With plain shifts, a pose of -2 and a bone now at x = 5
        // carry a vertex at x = 3 to 1 and then to 6.
        out.push_back(bone ? bone->LocalToWorldMatrix() * pose : toWorld);
    }
}

const Matrix4x4& SkinnedMeshRenderer::SkinMatrixOf(size_t vertex, const std::vector<Matrix4x4>& skin,
                                                   const Matrix4x4& toWorld) const {
    const Mesh* mesh = mMesh.Get();
    // A missing, negative or too large bone number falls back to toWorld. That very reference is
    // returned, not a copy, because BakeMesh compares addresses, so both arguments must outlive
    // the result.
    if (skin.empty() || !mesh) return toWorld;
    const auto& boneOf = mesh->GetBoneIndices();
    const int bone = vertex < boneOf.size() ? boneOf[vertex] : -1;
    return bone >= 0 && static_cast<size_t>(bone) < skin.size() ? skin[static_cast<size_t>(bone)] : toWorld;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    const Mesh* mesh = mMesh.Get();
    const Transform* t = GetTransform();
    if (!mesh || !t) {
        out.Clear();
        return;
    }
    // Everything is read before `out` changes: it may be the shared mesh itself.
    std::vector<Matrix4x4> skin;
    GetSkinMatrices(skin);
    const Matrix4x4& toWorld = t->LocalToWorldMatrix();
    const Matrix4x4 toLocal = toWorld.Inverse();
    const auto& verts = mesh->GetVertices();
    std::vector<Vector3> posed(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Matrix4x4& m = SkinMatrixOf(i, skin, toWorld);
        // A vertex that follows the renderer stays as it is (no round trip
        // through the inverse).
        posed[i] = &m == &toWorld ? verts[i] : toLocal.MultiplyPoint3x4(m.MultiplyPoint3x4(verts[i]));
    }
    std::vector<Vector2> uv = mesh->GetUV();
    std::vector<Color> colors = mesh->GetColors();
    const bool normals = !mesh->GetNormals().empty();
    std::vector<std::vector<int>> submeshes(static_cast<size_t>(mesh->GetSubMeshCount()));
    for (int i = 0; i < mesh->GetSubMeshCount(); ++i) {
        // The span refers to storage it does not own, which the Clear below would affect when
        // `out` is the shared mesh, so the indices are copied.
        const std::span<const int> tris = mesh->GetSubMeshTriangles(i);
        submeshes[static_cast<size_t>(i)].assign(tris.begin(), tris.end());
    }
    out.Clear();
    out.SetVertices(std::move(posed));
    out.SetUV(std::move(uv));
    out.SetColors(std::move(colors));
    out.SetSubMeshes(submeshes);
    // Runs last because it needs the new vertices and triangles. The old normals belong to the
    // bind pose and are not carried over.
    if (normals) out.RecalculateNormals();
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    const Mesh* mesh = mMesh.Get();
    const Transform* t = GetTransform();
    // Without a mesh the base class gives a box of zero size at the object's position.
    if (!mesh || !t) return Renderer::GetBounds();
    const Bounds local = mesh->GetBounds();
    return Bounds(t->LocalToWorldMatrix().MultiplyPoint3x4(local.center), local.Size());
}

}  // namespace engine
