#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a flat picture facing -z at the object's position, its
// pivot there, one unit per `pixelsPerUnit` texels, tinted by its colour and
// blended over what is behind it. Its sorting order puts it before or after
// other renderers of the same render queue. Without a material of its own it
// draws with "Sprites/Default", whose main texture follows the sprite.
//
// Template fields: "sprite": a texture resource path (the whole picture) or
// {"texture": path, "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n};
// "color": [r, g, b, a] (the sprite's tint); and Renderer's fields.
class SpriteRenderer : public Renderer {
    ENGINE_TYPE(SpriteRenderer, Renderer)
public:
    static constexpr const char* kDefaultShader = "Sprites/Default";

    SpriteRenderer() = default;

    Sprite* GetSprite() const { return mSprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }

    // The quad drawn now (null without a sprite); rebuilt only when the
    // sprite or the colour changed.
    Mesh* GetDrawnMesh() const;
    Bounds GetBounds() const override;

private:
    // Gives the renderer a material showing the sprite's texture.
    void UseSpriteTexture();

    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    mutable std::shared_ptr<Mesh> mMesh;
    mutable const Sprite* mMeshSprite = nullptr;
    mutable Color mMeshColor;
};

}  // namespace engine
