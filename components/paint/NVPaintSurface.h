#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonMath.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace NORVA {

// A surface the player paints on with the finger: an off-screen render
// texture into which a brush texture is stamped wherever a ray hits this
// object's (non-convex) mesh collider, plus a coarse grid of tiles counting
// how much of the texture has been touched. RVCanvas and NVDrawingboard
// differ in where the texture is shown, the tile grid and the hit limits.
class NVPaintSurface : public engine::Script {
    ENGINE_TYPE(NVPaintSurface, engine::Script)
public:
    NVPaintSurface() = default;
    ~NVPaintSurface() override;

    int TextureWith = 256;
    int TextureHeigth = 256;
    engine::AssetRef<engine::Texture> PaintBrush;
    std::string PaintShader = "NVShader/Draw Texture";
    engine::Color ClearColor{0.0f, 0.0f, 0.0f, 0.0f};

    // The brush material becomes a new one made from that shader.
    void SetPaintBrushShader(const std::string& name);
    // Stamps the brush wherever the ray hits this object's non-convex mesh
    // collider; true when at least one stamp was made.
    bool DrawPoint(const engine::Ray& ray, const engine::Color& color, const engine::Vector2& scale);
    // Whether the painted fraction of tiles reaches passingRate.
    virtual bool IsFinishDraw(float passingRate);
    // Fills the picture with ClearColor and empties the tiles.
    void Clear();

    engine::RenderTexture* GetRenderTexture() const { return mRenderTexture.get(); }
    engine::Material* GetPaintMaterial() const { return mPaintMat.get(); }
    engine::Texture* GetNoneTexture() const { return mNoneTexture.get(); }
    int GetCurFillCount() const { return mCurFillCount; }
    int GetTileCount() const { return static_cast<int>(mFillSign.size()); }
    // False for indices outside the grid.
    bool IsTileFilled(int index) const;
    engine::Vector2 GetTileLocationSize() const { return mTileLocationSize; }
    // The painted fraction of tiles (0 without tiles).
    float FillFraction() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CreateNoneTexture();
    virtual void CreateBoard();
    void CreateFilledSign();
    void ClearTexture(engine::RenderTexture* rtt, const engine::Color& color);
    void RenderToTexture(engine::RenderTexture* dest, engine::Texture* src, engine::Vector2 posInPixel,
                         engine::Color color, engine::Vector2 scale);

    // The brush used when PaintBrush is none.
    virtual engine::AssetRef<engine::Texture> DefaultBrush() { return engine::AssetRef<engine::Texture>(mNoneTexture); }
    // Tile columns and rows (each at least 1).
    virtual int TileColumns() const { return 1; }
    virtual int TileRows() const { return 1; }
    // Fixes up the grid size before the tiles are made.
    virtual void ComputeTileGrid() {}
    // Moves a hit's texture coordinate where the brush may go.
    virtual engine::Vector2 LimitCoord(engine::Vector2 uv) const { return uv; }
    // Stamps the brush centred on a pixel position (y down from the top).
    virtual void StampAt(engine::Vector2 pixel, const engine::Color& color, const engine::Vector2& scale);
    virtual void OnStamped(const engine::Ray&, const engine::RaycastHit&) {}

    // Marks the tile under uv; coordinates outside [0, 1) count in the edge tile.
    void MarkTile(engine::Vector2 uv);
    void ReleaseBoard();

    std::shared_ptr<engine::RenderTexture> mRenderTexture;
    std::shared_ptr<engine::Texture2D> mNoneTexture;
    std::shared_ptr<engine::Material> mPaintMat;
    std::shared_ptr<engine::Material> mCoverMat;
    std::vector<uint8_t> mFillSign;
    int32_t mCurFillCount = 0;
    engine::Vector2 mTileLocationSize{1.0f, 1.0f};

private:
    std::vector<engine::RaycastHit> mHits;  // reused between casts
};

// Shared JSON settings of the paint surfaces.
template <typename T>
void ReflectPaintSurfaceFields(engine::TypeBuilder<T>& b) {
    b.Field("TextureWith", &T::TextureWith);
    b.Field("TextureHeigth", &T::TextureHeigth);
    b.Field("PaintShader", &T::PaintShader);
    b.Field("ClearColor", &T::ClearColor);
    b.FieldSetter("PaintBrush", [](T& c, const nlohmann::json& j) {
        if (j.is_string())
            c.PaintBrush = engine::AssetRef<engine::Texture>(engine::Texture2D::Load(j.get<std::string>()));
        else c.PaintBrush.Reset();
    });
    b.Method("Clear", &T::Clear);
}

}  // namespace NORVA
