/*
 * Draws pictures and texts into the screen rectangle that the object's RectTransform works out. An
 * Image turns its sprite's pixel rectangle into texture fractions, cuts both by the fill amount
 * and passes them to UIRenderer with its colour. A Text scales its font size by the canvas before
 * drawing. Nothing is cached, so a changed field shows at the next draw.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(Graphic)
ENGINE_IMPLEMENT_TYPE(Image)
ENGINE_IMPLEMENT_TYPE(Text)

void Graphic::Reflect(TypeBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color);
    b.Field("raycastTarget", &Graphic::raycastTarget);
}

Rect Graphic::GetScreenRect() const {
    const auto* rt = GetGameObject()->GetComponent<RectTransform>();
    return rt ? rt->GetScreenRect() : Rect{};
}

void Image::Reflect(TypeBuilder<Image>& b) {
    b.Field("imageType", &Image::type);  // "type" names the component in data
    // Loaded through the setter, so that data gets the same clamping as code.
    b.Field("fillAmount", &Image::mFillAmount,
            [](Image& i, const nlohmann::json& j) { i.SetFillAmount(j.get<float>()); });
    b.Field("sprite", &Image::mSprite, [](Image& i, const nlohmann::json& j) {
        i.mSprite = j.is_null() ? nullptr : SpriteFromJson(j, "Image on '" + i.GetName() + "'");
    });
}

// NaN is tested apart because std::clamp would return it unchanged, and it would then spoil the
// widths in Draw.
void Image::SetFillAmount(float amount) { mFillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

std::shared_ptr<Sprite> Image::SpriteFromJson(const nlohmann::json& j, const std::string& source) {
    // Both data forms end up as one pointer to the path value, so a "texture" that is not a string
    // gets the same warning.
    const nlohmann::json* path = j.is_object() && j.contains("texture") ? &j["texture"] : &j;
    if (!path->is_string()) {
        Debug::LogWarning(source + ": a sprite must be a texture path or {\"texture\": path}");
        return nullptr;
    }
    std::shared_ptr<Texture2D> tex = Texture2D::Load(path->get<std::string>());
    if (!tex) return nullptr;
    return Sprite::Create(tex,
                          Rect(0.0f, 0.0f, static_cast<float>(tex->GetWidth()), static_cast<float>(tex->GetHeight())),
                          Vector2(0.5f, 0.5f));
}

void Image::Draw(RenderTexture& target, const Rect& clip) {
    Rect r = GetScreenRect();
    Rect uv(0.0f, 0.0f, 1.0f, 1.0f);
    const Texture2D* tex = mSprite ? mSprite->GetTexture().get() : nullptr;
    if (tex) {
        const Rect& sr = mSprite->GetRect();
        const float tw = static_cast<float>(tex->GetWidth()), th = static_cast<float>(tex->GetHeight());
        // Pixels to fractions of the texture: a sprite at x 64, 64 wide, in a texture 256 wide
        // gives x 0.25 and width 0.25.
        uv = Rect(sr.x / tw, sr.y / th, sr.width / tw, sr.height / th);
    }
    if (type == Type::Filled) {
        // Both widths shrink together, so the picture is cut off at the right and not squeezed: at
        // 0.25 a rectangle 200 wide shows the left quarter of the sprite in 50 pixels.
        r.width *= mFillAmount;
        uv.width *= mFillAmount;
    }
    UIRenderer::FillRect(target, r, clip, tex, uv, color);
}

void Text::Reflect(TypeBuilder<Text>& b) {
    b.Field("text", &Text::mText);
    b.Field("fontSize", &Text::fontSize);
}

void Text::Draw(RenderTexture& target, const Rect& clip) {
    const auto* rt = GetGameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    // Without a RectTransform the canvas is null too, so rt can be used below.
    if (!canvas) return;
    // Canvas units to whole pixels: size 32 at scale 1.5 is drawn at 48.
    const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * canvas->GetScaleFactor()));
    UIRenderer::DrawText(target, rt->GetScreenRect(), clip, mText, px, color, true);
}

}  // namespace engine
