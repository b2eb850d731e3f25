#pragma once
#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws the mesh of the object's MeshFilter with its materials: submesh i
// with material i (materials past the last submesh are kept, not drawn).
class MeshRenderer : public Renderer {
    ENGINE_TYPE(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;

    // The mesh drawn: the MeshFilter's current mesh, or null.
    Mesh* GetDrawnMesh() const;
    // The mesh's bounds in world space (cached until the pose or the mesh changes).
    Bounds GetBounds() const override;

private:
    mutable Bounds mCachedBounds;
    mutable uint64_t mCachedMeshId = 0;  // instance ids are never reused
    mutable uint32_t mCachedMeshStamp = 0;
    mutable uint32_t mCachedPoseStamp = 0;
    mutable bool mCacheValid = false;
};

}  // namespace engine
