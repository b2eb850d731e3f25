/*
 * Turns one texture into separate tile textures and animates a material and a mesh with them.
 * Start looks up the renderer and filter, stores the rest vertices with a random phase each, and
 * cuts the tiles. Update then picks a tile from a running float index, shifts the texture offset
 * and rewrites the mesh from the rest vertices. The parts fail independently: without a usable
 * renderer the wave still runs, and without tiles the offset still scrolls.
 */
#include "components/sprite/NVSpriteSheet.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(NVSpriteSheet)

void NVSpriteSheet::Reflect(engine::TypeBuilder<NVSpriteSheet>& b) {
    b.Field("TileX", &NVSpriteSheet::TileX);
    b.Field("TileY", &NVSpriteSheet::TileY);
    b.Field("RollingSpeedX", &NVSpriteSheet::RollingSpeedX);
    b.Field("RollingSpeedY", &NVSpriteSheet::RollingSpeedY);
    b.Field("WaveRange", &NVSpriteSheet::WaveRange);
    b.Field("WaveFrequency", &NVSpriteSheet::WaveFrequency);
    b.Field("Frames", &NVSpriteSheet::Frames);
}

// The returned pointer is borrowed from the tile table, which drops its references when CutTiles
// runs again. An index outside the table gives null.
engine::Texture2D* NVSpriteSheet::TileAt(int index) const {
    if (index < 0 || index >= TileCount()) return nullptr;
    return mSegmentTextures[static_cast<size_t>(index)].get();
}

void NVSpriteSheet::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->GetSharedMaterial()) {
        engine::Debug::LogError("Need a MeshRender and material!!!!");
        renderer = nullptr;
    }
    // Stored as null when the material is missing, so later code can take a set reference to mean
    // that a material was there at start.
    mMeshRender = renderer;
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->GetSharedMesh()) {
        engine::Debug::LogError("Need a mMeshFilter and mesh!!!!");
        filter = nullptr;
    }
    mMeshFilter = filter;

    if (filter) {
        const std::vector<engine::Vector3>& verts = filter->GetMesh()->GetVertices();
        mVertices = verts;
        mVerticesTime.resize(verts.size());
        // Random starting phases keep the vertices from rising and falling in unison.
        for (float& phase : mVerticesTime) phase = engine::Random::RangeFloat(0.0f, 360.0f);
        // Gives the output buffer the same size as the rest vertices, which the indexed writes in
        // Update rely on.
        mWaved = mVertices;
    }
    CutTiles();
}

// Has to run before Update first swaps the main texture, since it cuts whatever texture the
// material holds at that moment.
void NVSpriteSheet::CutTiles() {
    mSpriteSheetIndex = 0.0f;
    // Emptied before any early return, so a failed cut leaves an empty table and Update skips the
    // flip-book.
    mSegmentTextures.clear();
    if (TileX < 1 || TileY < 1) {
        engine::Debug::LogWarning(fmt::format("NVSpriteSheet on '{}': a tile grid of {} x {} counts as at least 1 x 1",
                                              GetName(), TileX, TileY));
        TileX = std::max(1, TileX);
        TileY = std::max(1, TileY);
    }
    if (!mMeshRender) return;
    // The material is not checked again because Start keeps the renderer only if it has one. A
    // missing texture and one of another type both end up null here.
    auto* source = dynamic_cast<engine::Texture2D*>(mMeshRender->GetSharedMaterial()->GetMainTexture());
    if (!source) {
        engine::Debug::LogError(
            fmt::format("NVSpriteSheet on '{}': the main texture has no readable pixels", GetName()));
        return;
    }
    // Integer division drops the remainder: a width of 130 over 8 tiles gives 16 pixels each, and
    // the last 2 columns are not used.
    const int tileW = source->GetWidth() / TileX;
    const int tileH = source->GetHeight() / TileY;
    if (tileW < 1 || tileH < 1) {
        engine::Debug::LogError(
            fmt::format("NVSpriteSheet on '{}': a {} x {} texture is smaller than its {} x {} tiles", GetName(),
                        source->GetWidth(), source->GetHeight(), TileX, TileY));
        return;
    }
    mSegmentTextures.resize(static_cast<size_t>(TileX) * static_cast<size_t>(TileY));
    for (int r = 0; r < TileY; ++r) {
        for (int c = 0; c < TileX; ++c) {
            auto tile = std::make_shared<engine::Texture2D>(tileW, tileH);
            // Pixel rows count from the bottom while tiles count from the top. With 4 rows of 16
            // pixels, row 0 reads from y = 48 and row 3 from y = 0.
            tile->SetPixels(source->GetPixels(c * tileW, (TileY - 1 - r) * tileH, tileW, tileH));
            tile->Apply();
            mSegmentTextures[static_cast<size_t>(r * TileX + c)] = std::move(tile);
        }
    }
}

void NVSpriteSheet::Update() {
    const float dt = engine::Time::DeltaTime();
    if (engine::MeshRenderer* renderer = mMeshRender.Get()) {
        engine::Material* mat = renderer->GetSharedMaterial();
        if (mat && !mSegmentTextures.empty()) {
            mSpriteSheetIndex += dt * Frames;
            const double whole = std::floor(static_cast<double>(mSpriteSheetIndex));
            const double count = static_cast<double>(mSegmentTextures.size());
            // A float index of any size (or a negative rate) still lands in the table.
            double slot = std::fmod(whole, count);
            // fmod keeps the sign of its first operand. With 64 tiles, an index of -0.5 floors to
            // -1, and adding 64 gives slot 63, so a negative rate plays backwards.
            if (slot < 0.0) slot += count;
            const size_t index = std::min(static_cast<size_t>(slot), mSegmentTextures.size() - 1);
            // This writes to the shared material, so other renderers using that material show the
            // same tile.
            mat->SetMainTexture(engine::AssetRef<engine::Texture>(mSegmentTextures[index]));
        }
        if (mat)
            mat->SetMainTextureOffset(mat->GetMainTextureOffset() + engine::Vector2(RollingSpeedX, RollingSpeedY) * dt);
    }
    // At a range of 0 the mesh is no longer written and keeps the shape it last had.
    if (WaveRange != 0.0f) {
        engine::MeshFilter* filter = mMeshFilter.Get();
        engine::Mesh* mesh = filter ? filter->GetMesh() : nullptr;
        // A mesh whose vertex count differs from the stored rest vertices is left alone, because
        // the copy would not match it.
        if (!mesh || mesh->GetVertexCount() != static_cast<int>(mVertices.size())) return;
        for (size_t i = 0; i < mVertices.size(); ++i) {
            const engine::Vector3& rest = mVertices[i];
            // Each height is computed from the rest position and not from the last result, so
            // errors don't build up over time.
            mWaved[i] =
                engine::Vector3(rest.x, rest.y + WaveRange * QDUtils::HighPerformanceSin(mVerticesTime[i]), rest.z);
            mVerticesTime[i] += dt * WaveFrequency;
        }
        mesh->CopyVertices(mWaved);
    }
}

}  // namespace NORVA
