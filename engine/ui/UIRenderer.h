#pragma once
#include <string>

namespace engine {

class Camera;
class RenderTexture;
class Texture;
struct Color;
struct Rect;

// Draws the widget toolkit into a camera's picture. Every enabled widget on a
// layer the camera draws becomes a quad, in depth order (panel depth, then
// widget depth), alpha blended with its final alpha and cut to the areas of
// its clipping panels:
//   sprite  - its atlas picture when the atlas has one, else its colour;
//   texture - its picture tinted by its colour (nothing without a picture);
//   label   - its text in the configured font, centred in its rectangle and
//             shrunk to fit its width; without a usable font each character
//             is drawn as a box (with one warning).
// The pass runs inside Rasterizer::DrawCamera once RegisterModule was called.
class UIRenderer {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Installs the widget pass into the rasterizer (once).
    static void RegisterModule();
    // Draws the widgets that `camera` sees into `target`.
    static void DrawWidgets(Camera& camera, RenderTexture& target);

    // Fills a pixel rectangle (cut to `clip`) with `tint`, times the texture
    // sampled over `uv` when there is one; alpha blended.
    static void FillRect(RenderTexture& target, const Rect& rect, const Rect& clip, const Texture* texture,
                         const Rect& uv, const Color& tint);
    // Text centred in a pixel rectangle at a pixel size (shrunk to its width
    // when asked), alpha blended and cut to `clip`; boxes without a font.
    static void DrawText(RenderTexture& target, const Rect& rect, const Rect& clip, const std::string& text,
                         int pixelSize, const Color& color, bool shrinkToWidth);
    // The font file labels use; changing it drops the loaded font and glyphs.
    static void SetFontPath(const std::string& path);
    static const std::string& GetFontPath();
    // Loads the font when needed; false when the file is missing or unreadable.
    static bool FontAvailable();
};

}  // namespace engine
