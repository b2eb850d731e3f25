#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture of RGBA8 texels, row-major with the bottom row first (texel
// (0, 0) is the bottom-left corner). Pixel writes take effect at once; Apply
// is kept for callers that mark the end of a batch of writes.
class Texture2D : public Texture {
    ENGINE_TYPE(Texture2D, Texture)
public:
    // Largest width or height accepted from code or from image data (a
    // picture file may declare any size; this bounds what it can make us allocate).
    static constexpr int kMaxSize = 8192;

    // Sizes are clamped to [1, kMaxSize]; the texels start transparent black.
    Texture2D(int width = 2, int height = 2);
    Texture2D(const Texture2D& other) = default;

    // The texel at (x, y), brought into range by the wrap mode.
    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const { return SampleBilinear(u, v); }
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, const Color& c);
    // Every texel, bottom row first.
    std::vector<Color> GetPixels() const;
    // A block inside the texture; empty (with an error) when it reaches outside.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Needs exactly width * height colours; otherwise logs an error and changes nothing.
    bool SetPixels(std::span<const Color> colors);
    // A block inside the texture with blockWidth * blockHeight colours.
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    const std::vector<Color32>& GetPixels32() const { return mPixels; }
    bool SetPixels32(std::span<const Color32> colors);
    // Fills every texel.
    void Fill(const Color& c);
    void Apply() { ++mApplyCount; }
    int ApplyCount() const { return mApplyCount; }
    // New size, contents cleared to transparent black (sizes clamped as in the constructor).
    void Reinitialize(int width, int height);

    // The picture as a PNG file (RGBA, 8 bits per channel).
    std::vector<uint8_t> EncodeToPNG() const;
    // Replaces size and texels by a PNG picture. On bad data logs an error,
    // leaves the texture unchanged and returns false.
    bool LoadImage(std::span<const uint8_t> data);

    // Copies the rectangle `source` (pixels, bottom-left origin) of the active
    // render target (RenderTexture::Active(), or the screen buffer when none)
    // into this texture with its bottom-left corner at (destX, destY). Parts
    // outside the source or this texture are skipped with a warning.
    void ReadPixels(const Rect& source, int destX, int destY);

    // A PNG picture below data/resources by resource path, with or without
    // ".png" ("UI/Textures/Logo"). The path must be relative and stay inside
    // the folder. A picture loaded again while still in use is the same object.
    // Missing, unsafe or unreadable: an error in the log and null.
    static std::shared_ptr<Texture2D> Load(const std::string& resourcePath);

protected:
    Color ReadTexel(int x, int y) const override;

private:
    size_t IndexOf(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x);
    }
    bool BlockInside(int x, int y, int w, int h) const;

    std::vector<Color32> mPixels;
    int mApplyCount = 0;
};

}  // namespace engine
