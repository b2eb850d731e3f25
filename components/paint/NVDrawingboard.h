#pragma once
#include "components/paint/NVPaintSurface.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// A free drawing board: its render texture becomes the main texture of the
// object's renderer material. Hits can be confined to a central rectangle
// or circle of the texture, strokes can wrap around the edges, and the brush
// can be drawn along screen lines. FillTileNum x FillTileNum tiles.
class NVDrawingboard : public NVPaintSurface {
    ENGINE_TYPE(NVDrawingboard, NVPaintSurface)
public:
    NVDrawingboard();

    bool IsCircleLimit = false;
    float CircleLimitRadius = 1.0f;
    engine::Vector2 LimitRange{0.9f, 0.9f};
    int Linegap = 8;
    int FillTileNum = 10;
    bool IsSeamless = false;

    using NVPaintSurface::DrawPoint;
    // Paints along the ray from the main camera's position through the screen
    // pixel (x, y) on the near plane; z is not used.
    bool DrawPoint(const engine::Vector3& screenPos, const engine::Color& color, const engine::Vector2& scale);
    // Linegap + 1 stamps at start + k * (end - start) / Linegap, k = 1..Linegap + 1.
    // A Linegap below 1 draws nothing.
    void DrawLine(const engine::Vector3& screenStartPos, const engine::Vector3& screenEndPos,
                  const engine::Color& color, const engine::Vector2& scale);

protected:
    using NVPaintSurface::RenderToTexture;
    // Stamps every Linegap pixels from start toward end (one stamp at the
    // start when Linegap is below 1 or the points coincide).
    void RenderToTexture(engine::RenderTexture* dest, engine::Texture* src, engine::Vector2 posInPixelStart,
                         engine::Vector2 posInPixelEnd, engine::Color color, engine::Vector2 scale);

    void CreateBoard() override;
    int TileColumns() const override { return FillTileNum; }
    int TileRows() const override { return FillTileNum; }
    engine::Vector2 LimitCoord(engine::Vector2 uv) const override;
    void StampAt(engine::Vector2 pixel, const engine::Color& color, const engine::Vector2& scale) override;
};

}  // namespace NORVA
