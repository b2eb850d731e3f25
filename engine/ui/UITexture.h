#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// A widget showing a whole texture (or the part uvRect names). Until the
// render module's texture type is wired in, the texture is held as a generic
// object handle together with its pixel size, and by name from data.
class UITexture : public UIWidget {
    ENGINE_TYPE(UITexture, UIWidget)
public:
    UITexture() = default;

    Object* GetMainTexture() const { return mTexture.Get(); }
    // The texture object and its size in pixels (sizes below 0 count as 0).
    void SetMainTexture(Object* texture, int pixelWidth, int pixelHeight);
    const std::string& GetTextureName() const { return mTextureName; }
    void SetTextureName(const std::string& name) { mTextureName = name; }
    int GetTextureWidth() const { return mTextureWidth; }
    int GetTextureHeight() const { return mTextureHeight; }

    Rect GetUVRect() const { return mUVRect; }
    void SetUVRect(const Rect& r) { mUVRect = r; }

    // Takes the texture's size times the uv rectangle's, when the size is known.
    void MakePixelPerfect() override;

private:
    Ref<Object> mTexture;
    std::string mTextureName;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    Rect mUVRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
