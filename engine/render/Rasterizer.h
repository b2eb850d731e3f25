#pragma once
#include <functional>

namespace engine {

class Camera;
class Material;
class RenderTexture;

// A small software renderer. A camera draws into its target texture, or into
// the screen buffer (RenderTexture::ScreenBuffer()) when it has none:
// its viewport is cleared by its clear flags (Skybox and SolidColor clear to
// the background colour), then every enabled mesh or skinned mesh renderer on
// a layer in its culling mask is drawn as flat triangles, each submesh shaded
// per pixel by the shader of the renderer's material of that index: ordered
// by render queue, then sorting order, then far to near (painter's order), with depth test and write as the shader says
// when the target has a depth buffer. Triangles are clipped at the near
// plane; pixels beyond the far plane are dropped. Scripts on the camera's
// object that want the image hook get it afterwards.
//
// Nothing draws by itself unless SetAutoRender(true): headless runs and
// tests pay for drawing only when they ask for it.
class Rasterizer {
public:
    static void DrawCamera(Camera& camera);
    // Every enabled camera, lowest depth first.
    static void DrawAll();
    // Copies `source` over `destination` (null: the screen buffer), through
    // `material` when given (its main texture becomes the source, and its
    // shader's blending applies), else as a plain stretched copy.
    static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr);
    // Draws every camera in the frame's render phase.
    // Off after every engine reset.
    static void SetAutoRender(bool on);
    static bool AutoRender();
    // Hooks the render phase and the reset (once; SetAutoRender calls it).
    static void RegisterModule();
    // Extra drawing a module adds to every camera pass, after the camera's
    // meshes and before its image hooks (the widget toolkit draws here).
    using ExtraPass = std::function<void(Camera& camera, RenderTexture& target)>;
    static void SetExtraPass(ExtraPass pass);
    // Drawing over the screen buffer after every camera of DrawAll (the
    // screen-overlay canvases draw here).
    using OverlayPass = std::function<void(RenderTexture& screen)>;
    static void SetOverlayPass(OverlayPass pass);
};

}  // namespace engine
