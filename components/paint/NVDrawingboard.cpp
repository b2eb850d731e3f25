/*
 * Adds hit limits, edge wrapping and strokes to the paint surface. The screen-position DrawPoint
 * builds a camera ray for the base DrawPoint, which calls back into LimitCoord and StampAt here
 * and then marks a tile. DrawLine repeats that for points along a screen line. The two-point
 * RenderToTexture works directly in texture pixels, so it involves no raycast, limit or tile
 * marking.
 */
#include "components/paint/NVDrawingboard.h"

#include <algorithm>

#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/MeshRenderer.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(NVDrawingboard)

void NVDrawingboard::Reflect(engine::TypeBuilder<NVDrawingboard>& b) {
    ReflectPaintSurfaceFields(b);
    b.Field("IsCircleLimit", &NVDrawingboard::IsCircleLimit);
    b.Field("CircleLimitRadius", &NVDrawingboard::CircleLimitRadius);
    b.Field("LimitRange", &NVDrawingboard::LimitRange);
    b.Field("Linegap", &NVDrawingboard::Linegap);
    b.Field("FillTileNum", &NVDrawingboard::FillTileNum);
    b.Field("IsSeamless", &NVDrawingboard::IsSeamless);
}

// White with zero alpha, so the board's clear colour is fully transparent unless the reflected
// data replaces it.
NVDrawingboard::NVDrawingboard() { ClearColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f); }

void NVDrawingboard::CreateBoard() {
    // The base call must come first: it replaces mRenderTexture, and the material has to receive
    // the new texture.
    NVPaintSurface::CreateBoard();
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        if (engine::Material* m = renderer->GetMaterial())
            m->SetMainTexture(engine::AssetRef<engine::Texture>(mRenderTexture));
    }
}

Vector2 NVDrawingboard::LimitCoord(Vector2 uv) const {
    if (IsCircleLimit) {
        const Vector2 centre(0.5f, 0.5f);
        const Vector2 d = uv - centre;
        // A hit outside the circle is pulled to its rim, not dropped: with radius 0.25, (1, 0.5)
        // becomes (0.75, 0.5).
        if (d.Magnitude() > CircleLimitRadius) uv = centre + d.Normalized() * CircleLimitRadius;
        return uv;
    }
    // A LimitRange.x of 0.9 gives a margin of 0.05, so x is kept between 0.06 and 0.94.
    const float mx = (1.0f - LimitRange.x) * 0.5f, my = (1.0f - LimitRange.y) * 0.5f;
    // std::clamp needs lo <= hi; a range over 1 leaves nothing between them.
    const auto clampTo = [](float v, float lo, float hi) { return hi < lo ? lo : std::clamp(v, lo, hi); };
    uv.x = clampTo(uv.x, mx + 0.01f, 0.99f - mx);
    uv.y = clampTo(uv.y, my + 0.01f, 0.99f - my);
    return uv;
}

void NVDrawingboard::StampAt(Vector2 pixel, const engine::Color& color, const Vector2& scale) {
    if (!IsSeamless) {
        NVPaintSurface::StampAt(pixel, color, scale);
        return;
    }
    const float w = static_cast<float>(TextureWith), h = static_cast<float>(TextureHeigth);
    // The nine stamps lie one texture size apart around the real one. On a 512 wide board a stamp
    // at x = 10 is repeated at -498 and 522, and the last one supplies the part that hangs over
    // the left edge.
    const Vector2 corner = pixel - Vector2(w, h);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            NVPaintSurface::StampAt(corner + Vector2(static_cast<float>(j) * w, static_cast<float>(k) * h), color,
                                    scale);
}

bool NVDrawingboard::DrawPoint(const Vector3& screenPos, const engine::Color& color, const Vector2& scale) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const Vector3 origin = camera->GetTransform()->GetPosition();
    const Vector3 onNear = camera->ScreenToWorldPoint(Vector3(screenPos.x, screenPos.y, camera->GetNearClipPlane()));
    return DrawPoint(engine::Ray(origin, (onNear - origin).Normalized()), color, scale);
}

void NVDrawingboard::DrawLine(const Vector3& screenStartPos, const Vector3& screenEndPos, const engine::Color& color,
                              const Vector2& scale) {
    if (Linegap < 1) return;
    // Linegap is a number of steps here, but a pixel distance in RenderToTexture. With 8 steps
    // from x = 0 to 80, the stamps fall at 10, 20 and so on to 90.
    const Vector3 step = (screenEndPos - screenStartPos) / static_cast<float>(Linegap);
    Vector3 p = screenStartPos;
    for (int i = 0; i <= Linegap; ++i) {
        p = p + step;
        DrawPoint(p, color, scale);
    }
}

void NVDrawingboard::RenderToTexture(engine::RenderTexture* dest, engine::Texture* src, Vector2 posInPixelStart,
                                     Vector2 posInPixelEnd, engine::Color color, Vector2 scale) {
    if (!dest || !src) return;
    const Vector2 delta = posInPixelEnd - posInPixelStart;
    const float length = delta.Magnitude();
    // Written as a negation so that NaN also takes the single stamp. A zero length would break the
    // division below, and an infinite one would keep the loop from ending.
    if (Linegap < 1 || !(length > 0.0f) || !std::isfinite(length)) {
        NVPaintSurface::RenderToTexture(dest, src, posInPixelStart, color, scale);
        return;
    }
    const Vector2 direction = delta / length;
    const float gap = static_cast<float>(Linegap);
    // A length of 20 with a gap of 8 stamps at 0, 8 and 16; the end is stamped only when the gap
    // divides the length.
    for (float s = 0.0f; s <= length; s += gap)
        NVPaintSurface::RenderToTexture(dest, src, posInPixelStart + direction * s, color, scale);
}

}  // namespace NORVA
