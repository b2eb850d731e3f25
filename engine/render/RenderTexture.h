#pragma once
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// An off-screen image a camera can draw into. For now it only carries its
// size in pixels; the owner keeps it alive and cameras hold it as a Ref.
class RenderTexture : public Object {
    ENGINE_TYPE(RenderTexture, Object)
public:
    // Sizes below 1 are stored as 1.
    RenderTexture(int width = 256, int height = 256);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    void SetSize(int width, int height);

private:
    int mWidth = 256;
    int mHeight = 256;
};

}  // namespace engine
