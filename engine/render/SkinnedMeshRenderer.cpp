#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(SkinnedMeshRenderer)

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& b) {
    b.Copy(&SkinnedMeshRenderer::mBones);
    b.Copy(&SkinnedMeshRenderer::mRootBone);
}

std::vector<Transform*> SkinnedMeshRenderer::GetBones() const {
    std::vector<Transform*> out;
    out.reserve(mBones.size());
    for (const auto& b : mBones) out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    mBones.assign(bones.begin(), bones.end());
}

}  // namespace engine
