/*
 * Builds a sprite once its texture, rectangle and scale have been checked, so that GetSize does
 * not divide by zero and the rectangle lies on the picture.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/runtime/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite.Create: no texture");
        return nullptr;
    }
    const float w = static_cast<float>(texture->GetWidth());
    const float h = static_cast<float>(texture->GetHeight());
    // NaN fails these comparisons. The rectangle may touch the border: on a texture 64 wide, x =
    // 48 allows a width of 16 but not 17.
    const bool inside = std::isfinite(rect.x) && std::isfinite(rect.y) && rect.width > 0.0f && rect.height > 0.0f &&
                        rect.x >= 0.0f && rect.y >= 0.0f && rect.width <= w - rect.x && rect.height <= h - rect.y;
    if (!inside) {
        Debug::Errorf("Sprite.Create: the rectangle ({}, {}, {} x {}) is not inside the {} x {} texture", rect.x,
                      rect.y, rect.width, rect.height, texture->GetWidth(), texture->GetHeight());
        return nullptr;
    }
    // Written as a negation so that NaN is refused too.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        Debug::Errorf("Sprite.Create: pixels per unit must be positive (got {})", pixelsPerUnit);
        return nullptr;
    }
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->mTexture = std::move(texture);
    sprite->mRect = rect;
    sprite->mPivot = pivot;
    sprite->mPixelsPerUnit = pixelsPerUnit;
    return sprite;
}

}  // namespace engine
