#pragma once
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// An off-screen image a camera can draw into: a colour buffer of float
// colours and, when made with depth bits, a depth buffer (view depth, cleared
// to "far"). Buffers are allocated on first use and dropped by Release or a
// size change. Cameras hold it as a Ref; whoever made it keeps it alive.
class RenderTexture : public Texture {
    ENGINE_TYPE(RenderTexture, Texture)
public:
    // Sizes below 1 are stored as 1. depthBits 0 means no depth buffer.
    RenderTexture(int width = 256, int height = 256, int depthBits = 0);
    RenderTexture(const RenderTexture& other) = default;

    // Changing the size drops the contents.
    void SetSize(int width, int height);
    int GetDepthBits() const { return mDepthBits; }
    void SetDepthBits(int bits);
    bool HasDepthBuffer() const { return mDepthBits > 0; }
    // Made at run time and not to be written with a scene.
    bool IsDontSave() const { return mDontSave; }
    void SetDontSave(bool on) { mDontSave = on; }

    // Allocates the buffers (cleared to transparent black and far depth).
    void Create();
    bool IsCreated() const { return !mColor.empty(); }
    // Frees the buffers; they come back, cleared, on next use.
    void Release();

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Row-major, bottom row first, width * height entries.
    std::span<Color> ColorBuffer();
    std::span<const Color> ColorBuffer() const { return {mColor.data(), mColor.size()}; }
    // Empty without a depth buffer.
    std::span<float> DepthBuffer();
    void Clear(bool clearDepth, bool clearColor, const Color& color, float depth = kFarDepth);

    static constexpr float kFarDepth = 3.402823e38f;

    // The target that pixel reads (Texture2D::ReadPixels) and immediate
    // drawing use; null means the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* target);
    // The screen's colour buffer, sized like the screen (resized, and then
    // cleared, when the screen size changes).
    static RenderTexture& ScreenBuffer();
    // Frees the screen buffer and forgets the active target (engine reset).
    static void ResetShared();

protected:
    Color ReadTexel(int x, int y) const override;

private:
    size_t IndexOf(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x);
    }
    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }

    int mDepthBits = 0;
    bool mDontSave = false;
    std::vector<Color> mColor;
    std::vector<float> mDepth;
};

}  // namespace engine
