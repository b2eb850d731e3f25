/*
 * Loads a texture widget's name and uv rectangle from data, takes the texture handle and its pixel
 * size from code, and works out the widget's natural size from that size and the uv rectangle.
 */
#include "engine/ui/UITexture.h"

#include <cmath>

namespace engine {

ENGINE_IMPLEMENT_TYPE(UITexture)

void UITexture::Reflect(TypeBuilder<UITexture>& b) {
    b.Field("texture", &UITexture::mTextureName, [](UITexture& t, const nlohmann::json& j) {
        if (j.is_string()) t.mTextureName = j.get<std::string>();
    });
    b.Field("uvRect", &UITexture::mUVRect, [](UITexture& t, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) t.mUVRect = j.get<Rect>();
    });
    b.Copy(&UITexture::mTexture);
    b.Copy(&UITexture::mTextureWidth);
    b.Copy(&UITexture::mTextureHeight);
}

void UITexture::SetMainTexture(Object* texture, int pixelWidth, int pixelHeight) {
    mTexture = texture;
    mTextureWidth = pixelWidth < 0 ? 0 : pixelWidth;
    mTextureHeight = pixelHeight < 0 ? 0 : pixelHeight;
}

void UITexture::MakePixelPerfect() {
    if (mTextureWidth > 0 && mTextureHeight > 0) {
        // A texture 256 pixels wide with a uv width of -0.5 gives 128; without fabs a mirrored
        // part would be negative and end up as size 0.
        const int w = static_cast<int>(std::lround(std::fabs(mUVRect.width) * static_cast<float>(mTextureWidth)));
        const int h = static_cast<int>(std::lround(std::fabs(mUVRect.height) * static_cast<float>(mTextureHeight)));
        SetDimensions(w, h);
    }
    UIWidget::MakePixelPerfect();
}

}  // namespace engine
