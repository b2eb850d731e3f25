#pragma once
#include <memory>

namespace engine {

class RenderTexture;

// Short-lived render targets: GetTemporary hands out a free pooled texture
// of that size and depth (or makes one), ReleaseTemporary gives it back.
// Handed-out textures are allocated and cleared to transparent black. The
// pool is emptied by an engine reset.
class RenderTexturePool {
public:
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
    // Unknown or already released textures are ignored.
    static void ReleaseTemporary(RenderTexture* texture);
    // Textures currently handed out.
    static int InUseCount();
    static void Reset();
    // Hooks the engine reset (once).
    static void RegisterModule();
};

}  // namespace engine
