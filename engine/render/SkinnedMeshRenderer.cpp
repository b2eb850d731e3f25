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

Bounds SkinnedMeshRenderer::GetBounds() const {
    const Mesh* mesh = mMesh.Get();
    const Transform* t = GetTransform();
    if (!mesh || !t) return Renderer::GetBounds();
    const Bounds local = mesh->GetBounds();
    return Bounds(t->LocalToWorldMatrix().MultiplyPoint3x4(local.center), local.Size());
}

}  // namespace engine
