#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;

// A renderer of a mesh bound to a skeleton: the transforms of its bones (in
// the mesh's bone order) and the root bone. Only the binding is kept; the
// headless renderer draws nothing for it.
class SkinnedMeshRenderer : public Renderer {
    ENGINE_TYPE(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer() = default;

    // The bones in order; destroyed ones read as null.
    std::vector<Transform*> GetBones() const;
    void SetBones(const std::vector<Transform*>& bones);
    int GetBoneCount() const { return static_cast<int>(mBones.size()); }
    Transform* GetRootBone() const { return mRootBone.Get(); }
    void SetRootBone(Transform* root) { mRootBone = root; }

private:
    std::vector<Ref<Transform>> mBones;
    Ref<Transform> mRootBone;
};

}  // namespace engine
