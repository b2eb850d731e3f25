#include "engine/render/RenderTexture.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(RenderTexture)

RenderTexture::RenderTexture(int width, int height) { SetSize(width, height); }

void RenderTexture::SetSize(int width, int height) {
    mWidth = width > 0 ? width : 1;
    mHeight = height > 0 ? height : 1;
}

}  // namespace engine
