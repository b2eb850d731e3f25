#pragma once
#include <memory>
#include <string>

#include "components/paint/NVPaintSurface.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// The canvas of a makeup area: its render texture is handed to the canvas
// material as "_DrawTex", whose shader combines it with a base picture
// ("_MainTex") and a target picture ("_TargetTex"). Tiles are
// FillTileSpace pixels square; the combined result can be baked into a picture.
class RVCanvas : public NVPaintSurface {
    ENGINE_TYPE(RVCanvas, NVPaintSurface)
public:
    RVCanvas();

    int FillTileSpace = 50;
    float FillRate = 1.0f;

    engine::Material* GetCanvasMaterial() const { return mCanvasMaterial.Get(); }
    // Stores the material and binds the render texture to it ("_DrawTex", "_BeginDraw" 1).
    void SetCanvasMaterial(engine::AssetRef<engine::Material> material);
    // The canvas material becomes the renderer's own instance of its material.
    void SetDefaultCanvasMaterial();

    using NVPaintSurface::DrawPoint;
    // Paints along the ray from the main camera toward worldPos.
    bool DrawPoint(const engine::Vector3& worldPos, const engine::Color& color, const engine::Vector2& scale);
    // Both log "Draw Rate:" with the painted fraction.
    bool IsFinishDraw();
    bool IsFinishDraw(float passingRate) override;

    void BlendToTarget();
    // Wipes the picture; the tiles stay.
    void ClearDrawRender();
    void SetTargetTexture(const std::string& path);
    void SetOriginTexture(const std::string& path);
    // Bakes what the canvas material shows into the picture (bottom-left
    // aligned; only the part both share is written).
    void SaveResultToTexture(engine::Texture2D* savedTexture);

    int GetFillNumU() const { return mFillNumU; }
    int GetFillNumV() const { return mFillNumV; }

protected:
    void CreateBoard() override;
    engine::AssetRef<engine::Texture> DefaultBrush() override;
    void ComputeTileGrid() override;
    int TileColumns() const override { return mFillNumU; }
    int TileRows() const override { return mFillNumV; }

private:
    void BindToCanvas();

    int mFillNumU = 1;
    int mFillNumV = 1;
    engine::AssetRef<engine::Material> mCanvasMaterial;
};

}  // namespace NORVA
