#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class RenderTexture;
class Sprite;

// Something a canvas draws in its object's RectTransform; a raycast target
// receives pointer events (the front-most one under the pointer gets them).
class Graphic : public Behaviour {
    ENGINE_TYPE(Graphic, Behaviour)
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The rectangle in screen pixels (empty without a RectTransform on a canvas).
    Rect GetScreenRect() const;
    // Draws into the target; `clip` is the screen.
    virtual void Draw(RenderTexture& /*target*/, const Rect& /*clip*/) {}
};

// A picture in a rectangle: the sprite tinted by the colour (the colour alone
// without a sprite). A filled image shows only the fill amount of its width,
// from the left.
class Image : public Graphic {
    ENGINE_TYPE(Image, Graphic)
public:
    enum class Type { Simple = 0, Filled = 3 };

    Type type = Type::Simple;

    const std::shared_ptr<Sprite>& GetSprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
    float GetFillAmount() const { return mFillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    void Draw(RenderTexture& target, const Rect& clip) override;

    // The sprite a data field names: a texture resource path, or
    // {"texture": path} (the whole picture, pivot at its centre). Null (with a
    // warning) when it cannot be had.
    static std::shared_ptr<Sprite> SpriteFromJson(const nlohmann::json& j, const std::string& source);

private:
    std::shared_ptr<Sprite> mSprite;
    float mFillAmount = 1.0f;
};

// A text centred in its rectangle at a font size in canvas units, shrunk to
// the rectangle's width when it would overflow.
class Text : public Graphic {
    ENGINE_TYPE(Text, Graphic)
public:
    int fontSize = 32;

    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    void Draw(RenderTexture& target, const Rect& clip) override;

private:
    std::string mText;
};

}  // namespace engine
