#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// How texels are blended when a texture is sampled.
enum class FilterMode { Point, Bilinear, Trilinear };
// What a coordinate outside [0, 1] (or outside the texel range) reads.
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

// The common base of pictures (Texture2D) and off-screen targets
// (RenderTexture): a size in pixels, filter and wrap modes, and sampling.
// Textures are assets, not scene objects: they are usually held by
// std::shared_ptr (see AssetRef) and live as long as someone holds them.
// Texel (0, 0) is the bottom-left corner.
class Texture : public Object, public std::enable_shared_from_this<Texture> {
    ENGINE_TYPE(Texture, Object)
public:
    Texture(const Texture& other) = default;
    ~Texture() override = default;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    Vector2 GetTexelSize() const { return {1.0f / static_cast<float>(mWidth), 1.0f / static_cast<float>(mHeight)}; }

    FilterMode GetFilterMode() const { return mFilterMode; }
    void SetFilterMode(FilterMode mode) { mFilterMode = mode; }
    TextureWrapMode GetWrapMode() const { return mWrapMode; }
    void SetWrapMode(TextureWrapMode mode) { mWrapMode = mode; }
    int GetAnisoLevel() const { return mAnisoLevel; }
    void SetAnisoLevel(int level) { mAnisoLevel = level; }

    // The texel at (x, y) after the wrap mode has brought it into range.
    Color GetTexel(long long x, long long y) const;
    // The colour at texture coordinates (u, v) through the filter and wrap
    // modes (Trilinear samples as Bilinear: there are no mip levels).
    Color Sample(float u, float v) const;
    Color Sample(const Vector2& uv) const { return Sample(uv.x, uv.y); }
    Color SampleBilinear(float u, float v) const;

    // Brings one coordinate into [0, size) by the mode.
    static int WrapCoordinate(long long i, int size, TextureWrapMode mode);

protected:
    // Sizes below 1 are stored as 1.
    Texture(int width, int height);
    void SetSizeFields(int width, int height);
    // The texel at an in-range position.
    virtual Color ReadTexel(int x, int y) const = 0;

    int mWidth = 1;
    int mHeight = 1;
    FilterMode mFilterMode = FilterMode::Bilinear;
    TextureWrapMode mWrapMode = TextureWrapMode::Repeat;
    int mAnisoLevel = 1;
};

}  // namespace engine
