/*
 * Keeps a picture as a float colour buffer with an optional depth buffer of the same size, and
 * owns the shared screen buffer and active target. Allocation is lazy: an empty colour vector
 * means "not created", and writes, clears and mutable buffer access call Create first, while pixel
 * reads do not.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
Ref<RenderTexture> s_active;
// Deleted by ResetShared only: an object must not outlive the engine's
// object table at exit, so the buffer is never destroyed by static teardown.
RenderTexture* s_screen = nullptr;
}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(RenderTexture)

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height) {
    SetDepthBits(depthBits);
    SetName("RenderTexture");
}

void RenderTexture::SetSize(int width, int height) {
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    // An unchanged size keeps the contents, which lets callers set the size before each use.
    if (w == mWidth && h == mHeight) return;
    SetSizeFields(w, h);
    Release();
}

void RenderTexture::SetDepthBits(int bits) {
    const int b = bits > 0 ? bits : 0;
    if (b == mDepthBits) return;
    mDepthBits = b;
    if (mDepthBits == 0) {
        mDepth.clear();
        mDepth.shrink_to_fit();
    } else if (IsCreated()) {
        // Depth is added to an existing picture without losing its colours; otherwise Create
        // allocates both together.
        mDepth.assign(mColor.size(), kFarDepth);
    }
}

void RenderTexture::Create() {
    if (IsCreated()) return;
    const size_t n = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    mColor.assign(n, Color::Clear());
    if (mDepthBits > 0) mDepth.assign(n, kFarDepth);
}

void RenderTexture::Release() {
    mColor.clear();
    mColor.shrink_to_fit();
    mDepth.clear();
    mDepth.shrink_to_fit();
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (!InRange(x, y) || !IsCreated()) return Color::Clear();
    return mColor[IndexOf(x, y)];
}

void RenderTexture::SetPixel(int x, int y, const Color& c) {
    if (!InRange(x, y)) return;
    Create();
    mColor[IndexOf(x, y)] = c;
}

// The span points into the vector, so Release or a change of size makes it invalid.
std::span<Color> RenderTexture::ColorBuffer() {
    Create();
    return {mColor.data(), mColor.size()};
}

std::span<float> RenderTexture::DepthBuffer() {
    Create();
    return {mDepth.data(), mDepth.size()};
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color, float depth) {
    Create();
    if (clearColor) std::fill(mColor.begin(), mColor.end(), color);
    if (clearDepth) std::fill(mDepth.begin(), mDepth.end(), depth);
}

Color RenderTexture::ReadTexel(int x, int y) const { return GetPixel(x, y); }

RenderTexture* RenderTexture::Active() { return s_active.Get(); }
void RenderTexture::SetActive(RenderTexture* target) { s_active = target; }

RenderTexture& RenderTexture::ScreenBuffer() {
    if (!s_screen) {
        s_screen = new RenderTexture(Screen::Width(), Screen::Height(), 24);
        s_screen->SetName("Screen");
    }
    // Follows the screen size on each call. The object stays the same until a reset, but its
    // buffers may be replaced here.
    s_screen->SetSize(Screen::Width(), Screen::Height());
    return *s_screen;
}

void RenderTexture::ResetShared() {
    s_active.Reset();
    // The pointer must be nulled afterwards: ScreenBuffer takes null as the sign to make a new
    // one, and a repeated reset then deletes nothing.
    delete s_screen;
    s_screen = nullptr;
}

ENGINE_ON_LINK(RenderTexture) {
    Player::AddResetHandler([] { RenderTexture::ResetShared(); });
}

}  // namespace engine
