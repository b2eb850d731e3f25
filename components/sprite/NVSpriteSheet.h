#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class Texture2D;
}  // namespace engine

namespace NORVA {

// Cuts the material's main texture into a grid of tiles at start and shows
// them as a flip-book, scrolls the texture offset and can wave the mesh's
// vertices up and down.
class NVSpriteSheet : public engine::Script {
    ENGINE_TYPE(NVSpriteSheet, engine::Script)
public:
    int TileX = 8;
    int TileY = 8;
    float RollingSpeedX = 0.0f;
    float RollingSpeedY = 0.0f;
    float WaveRange = 0.1f;
    float WaveFrequency = 1.0f;
    float Frames = 24.0f;

    int TileCount() const { return static_cast<int>(mSegmentTextures.size()); }
    engine::Texture2D* TileAt(int index) const;

protected:
    void Start() override;
    void Update() override;

private:
    void CutTiles();

    engine::Ref<engine::MeshRenderer> mMeshRender;
    engine::Ref<engine::MeshFilter> mMeshFilter;
    std::vector<std::shared_ptr<engine::Texture2D>> mSegmentTextures;
    float mSpriteSheetIndex = 0.0f;
    std::vector<float> mVerticesTime;
    std::vector<engine::Vector3> mVertices;
    std::vector<engine::Vector3> mWaved;  // the vertices written back each frame (kept to avoid allocation)
};

}  // namespace NORVA
