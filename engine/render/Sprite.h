#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of a picture, drawn with its pivot at the owning object's
// position. The rectangle is in texels (bottom-left origin) and lies inside
// the texture; the pivot is relative to the rectangle (0.5, 0.5 is its
// centre). A sprite holds its texture alive.
class Sprite {
public:
    // Null, with an error, for no texture, a rectangle that is empty or
    // reaches outside the texture, or a pixels-per-unit value that is not
    // positive.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& GetTexture() const { return mTexture; }
    const Rect& GetRect() const { return mRect; }
    // Relative to the rectangle.
    const Vector2& GetPivot() const { return mPivot; }
    float GetPixelsPerUnit() const { return mPixelsPerUnit; }
    // The size in scene units (rectangle size / pixels per unit).
    Vector2 GetSize() const { return {mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit}; }

private:
    Sprite() = default;

    std::shared_ptr<Texture2D> mTexture;
    Rect mRect;
    Vector2 mPivot{0.5f, 0.5f};
    float mPixelsPerUnit = 100.0f;
};

}  // namespace engine
