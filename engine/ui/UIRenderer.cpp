/*
 * Paints interface widgets and text in software, straight into a render target's colour buffer.
 * DrawWidgets gathers and sorts the visible widgets, DrawWidget projects each one to screen
 * corners and picks its picture, and the work then ends in triangles, boxes or glyph bitmaps that
 * BlendPixel mixes into the target. FillRect and DrawText enter the same path lower down, with
 * pixel rectangles in place of widgets. Font state, the glyph cache, the decoded text and the item
 * list are process-wide and unlocked, so drawing belongs on one thread at a time. Screen y grows
 * upwards throughout, while glyph rows and atlas rectangles count from the top.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

// A screen-space box [x0, x1) x [y0, y1) in target pixels.
struct PixelBox {
    float x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // Boxes that don't overlap give an inverted result, which Empty reports: [0, 10) with [20, 30)
    // becomes x0 = 20, x1 = 10. Callers can therefore chain intersections and test once at the
    // end.
    PixelBox Intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// One widget queued for a pass, with its sort keys copied out so that comparing two items needs no
// calls into widgets or panels. The pointer is borrowed and used within the pass that queued it.
struct Item {
    UIWidget* widget;
    int panelDepth;
    int depth;
    size_t order;
};

// A rendered character at one pixel size. An entry with zero width and height has nothing to paint
// but may still move the pen, as a space does.
struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap offset from the pen position (top is up)
    float advance = 0.0f;
    // One byte per pixel, packed without row padding, so pixel (x, row) sits at row * width + x.
    std::vector<uint8_t> coverage;  // rows top first
};

// ---- Font --------------------------------------------------------------------

struct FontState {
    // The face is opened from this path on first use, so changing the path takes effect only
    // together with DropFont.
    std::string path = UIRenderer::kDefaultFontPath;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Set once loading was attempted, so a font that fails to load isn't opened again for each
    // text drawn.
    bool tried = false;
    bool warned = false;
    // Pixel size last set on the face, 0 for none; it saves a FreeType call when consecutive
    // glyphs share a size.
    int currentSize = 0;
    // Keyed by code point and pixel size but not by font, so the map has to be emptied whenever
    // the face changes.
    std::unordered_map<uint64_t, Glyph> glyphs;
};

// Kept for the life of the process: glyphs survive engine resets.
FontState& Font() {
    static auto* s_font = new FontState();
    return *s_font;
}

// Returns to the state before the first load, but keeps the FreeType library for the next face.
// Clearing `tried` and `warned` lets the next EnsureFont try again and warn again. Glyph pointers
// handed out earlier dangle after this.
void DropFont(FontState& f) {
    if (f.face) FT_Done_Face(f.face);
    f.face = nullptr;
    f.glyphs.clear();
    f.currentSize = 0;
    f.tried = false;
    f.warned = false;
}

// Loads the face lazily, at most once per DropFont. After a failure it returns false cheaply until
// the font path is changed.
bool EnsureFont() {
    FontState& f = Font();
    if (f.face) return true;
    if (!f.tried) {
        f.tried = true;
        if (!f.library && FT_Init_FreeType(&f.library) != 0) f.library = nullptr;
        // Face index 0 takes the first face, which matters for collection files holding several.
        if (f.library && FT_New_Face(f.library, f.path.c_str(), 0, &f.face) != 0) f.face = nullptr;
        if (!f.face && !f.warned) {
            f.warned = true;
            Debug::LogWarning("UIRenderer: font \"" + f.path + "\" could not be loaded; texts are drawn as boxes");
        }
    }
    return f.face != nullptr;
}

// Looks a glyph up in the cache and renders it on a miss. The pointer stays valid while further
// glyphs are added, since unordered_map doesn't move its elements on rehash, and ends with
// DropFont. Callers check EnsureFont first: without a face, an empty glyph would be cached.
const Glyph* GetGlyph(uint32_t codepoint, int pixelSize) {
    FontState& f = Font();
    // The low 16 bits hold the size and the bits above them the code point, so a size must stay
    // below 65536; DrawTextBox clamps it to 1..512. For 'A' (65) at 20 pixels the key is 65 *
    // 65536 + 20.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = f.glyphs.find(key); it != f.glyphs.end()) return &it->second;
    Glyph g;
    if (f.face) {
        if (f.currentSize != pixelSize && FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) == 0)
            f.currentSize = pixelSize;
        // If the load fails, the glyph stays empty with zero advance and is cached like that, so
        // the failure isn't repeated for each use.
        if (FT_Load_Char(f.face, codepoint, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = f.face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            // FreeType gives advances in 1/64 pixel: 640 means 10 pixels. The fraction is kept so
            // that rounding errors don't add up along a line.
            g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer && g.width > 0 && g.height > 0) {
                g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
                for (int y = 0; y < g.height; ++y) {
                    // Pitch is the byte step between FreeType's rows and can differ from the
                    // width, so rows are copied one at a time into the packed buffer.
                    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
                    std::copy(row, row + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
                }
            } else {
                // Blank glyphs and bitmaps that aren't 8-bit grey get no picture. Zeroing the size
                // keeps the drawing loop away from the empty coverage vector, while the advance
                // remains.
                g.width = g.height = 0;
            }
        }
    }
    return &f.glyphs.emplace(key, std::move(g)).first->second;
}

// Code points of UTF-8 text; malformed bytes become U+FFFD.
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many continuation bytes follow: 0xxxxxxx none,
        // 110xxxxx one, 1110xxxx two, 11110xxx three. Anything else can't start a character and
        // gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the string fails here, before the loop below could read
        // past it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        uint32_t cp = extra <= 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 * 64 + 0x29
            // gives 0xE9.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped after an error, so a valid character right behind a broken
            // lead byte is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

// ---- Pixels --------------------------------------------------------------------

void BlendPixel(RenderTexture& target, int x, int y, const Color& src) {
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    std::span<Color> buf = target.ColorBuffer();
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(target.GetWidth()) + static_cast<size_t>(x);
    if (i >= buf.size()) return;
    Color& d = buf[i];
    d = Color(src.r * a + d.r * (1.0f - a), src.g * a + d.g * (1.0f - a), src.b * a + d.b * (1.0f - a),
              a + d.a * (1.0f - a));
}

// A corner in target pixels with its texture coordinates, which are interpolated linearly in
// screen space.
struct QuadVertex {
    float x, y, u, v;
};

// Twice the signed area of triangle a, b, p: zero when p lies on the line through a and b, with
// opposite signs on its two sides.
float Edge(const QuadVertex& a, const QuadVertex& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Fills a triangle at pixel centres inside `clip`, colour = tint x texel.
void FillTriangle(RenderTexture& target, const PixelBox& clip, const QuadVertex& a, const QuadVertex& b,
                  const QuadVertex& c, const Texture* texture, const Color& tint, bool skipOnAC) {
    // Dividing the edge values by this signed area makes the weights positive inside for either
    // winding, so mirrored quads are filled too. For (0,0), (0,2), (2,2) the area is -4 and inside
    // points have negative edge values.
    const float area = Edge(a, b, c.x, c.y);
    // Drops triangles seen edge-on, which would divide by almost zero, and corners that projection
    // made infinite or NaN.
    if (std::fabs(area) < 1e-8f || !std::isfinite(area)) return;
    PixelBox box{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                 std::max({a.y, b.y, c.y})};
    // Clipping comes before the conversion to int, so corners projected far off screen can't
    // produce values an int doesn't hold.
    box = box.Intersect(clip);
    if (box.Empty()) return;
    const int xs = std::max(0, static_cast<int>(std::floor(box.x0)));
    const int ys = std::max(0, static_cast<int>(std::floor(box.y0)));
    const int xe = std::min(target.GetWidth(), static_cast<int>(std::ceil(box.x1)));
    const int ye = std::min(target.GetHeight(), static_cast<int>(std::ceil(box.y1)));
    for (int y = ys; y < ye; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // The loop bounds were rounded outwards, so the centre is tested again. The half-open test
        // gives a pixel on the border of two adjoining clip areas to one of them.
        if (py < clip.y0 || py >= clip.y1) continue;
        for (int x = xs; x < xe; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            if (px < clip.x0 || px >= clip.x1) continue;
            float w0 = Edge(b, c, px, py) / area;
            float w1 = Edge(c, a, px, py) / area;
            float w2 = Edge(a, b, px, py) / area;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            // Pixels on the quad's diagonal (edge a-c) belong to the second triangle only.
            if (skipOnAC && w1 == 0.0f) continue;
            Color col = tint;
            if (texture) {
                const float u = w0 * a.u + w1 * b.u + w2 * c.u;
                const float v = w0 * a.v + w1 * b.v + w2 * c.v;
                col = texture->Sample(u, v) * tint;
            }
            BlendPixel(target, x, y, col);
        }
    }
}

// Splits the quad along its bottom-left to top-right diagonal. On a 2 x 2 quad at the origin the
// centres (0.5, 0.5) and (1.5, 1.5) lie on that diagonal; blending them in both triangles would
// show as a seam in translucent widgets.
void FillQuad(RenderTexture& target, const PixelBox& clip, const std::array<QuadVertex, 4>& q, const Texture* texture,
              const Color& tint) {
    // Corners bottom-left, top-left, top-right, bottom-right.
    FillTriangle(target, clip, q[0], q[1], q[2], texture, tint, true);
    FillTriangle(target, clip, q[0], q[2], q[3], texture, tint, false);
}

// The part of a filled sprite that shows, as a polygon in the sprite's unit square
// (s to the right, t up). Horizontal and vertical fills grow from the left or
// bottom edge (from the right or top when inverted); radial fills sweep
// clockwise (anticlockwise when inverted): a quarter about the bottom-left
// corner from the left edge, a half about the bottom centre from the left, a
// whole turn about the centre from the top.
struct UnitPoint {
    float s, t;
};

// Writes the polygon to `out` and returns its point count. Radial shapes start with the pivot,
// which FillSpritePart uses as the centre of its fan, and need at most seven points: pivot, start,
// four corners and end.
int FilledPolygon(UIFillDirection direction, float amount, bool invert, std::array<UnitPoint, 8>& out) {
    if (direction == UIFillDirection::Horizontal) {
        // With amount 0.25 the strip runs from 0 to 0.25, or from 0.75 to 1 when inverted.
        const float a = invert ? 1.0f - amount : 0.0f, b = invert ? 1.0f : amount;
        out = {UnitPoint{a, 0.0f}, UnitPoint{a, 1.0f}, UnitPoint{b, 1.0f}, UnitPoint{b, 0.0f}};
        return 4;
    }
    if (direction == UIFillDirection::Vertical) {
        const float a = invert ? 1.0f - amount : 0.0f, b = invert ? 1.0f : amount;
        out = {UnitPoint{0.0f, a}, UnitPoint{0.0f, b}, UnitPoint{1.0f, b}, UnitPoint{1.0f, a}};
        return 4;
    }
    constexpr float kPi = 3.14159265358979f;
    UnitPoint pivot{0.5f, 0.5f};
    float start = kPi / 2.0f, span = 2.0f * kPi;  // angles from +s, anticlockwise positive
    if (direction == UIFillDirection::Radial90) {
        pivot = {0.0f, 0.0f};
        start = kPi / 2.0f;
        span = kPi / 2.0f;
    } else if (direction == UIFillDirection::Radial180) {
        pivot = {0.5f, 0.0f};
        start = kPi;
        span = kPi;
    }
    // A negative sweep is clockwise. A quarter fill of 0.75 that isn't inverted starts at 90
    // degrees and sweeps -67.5, ending at 22.5 degrees; it passes corner (1,1) and yields (0,0),
    // (0,1), (1,1), (1, 0.414).
    const float sweep = (invert ? 1.0f : -1.0f) * span * amount;
    // The point where the ray from the pivot at angle `a` leaves the unit square.
    auto boundary = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        // `k` becomes the distance to the nearest side the ray heads for. Directions almost
        // parallel to a side skip that side, avoiding a division by nearly zero. From the centre
        // straight up, k is 0.5 and the point is (0.5, 1).
        float k = 1e30f;
        if (dx > 1e-6f) k = std::min(k, (1.0f - pivot.s) / dx);
        if (dx < -1e-6f) k = std::min(k, -pivot.s / dx);
        if (dy > 1e-6f) k = std::min(k, (1.0f - pivot.t) / dy);
        if (dy < -1e-6f) k = std::min(k, -pivot.t / dy);
        if (k > 1e29f) k = 0.0f;
        return UnitPoint{std::clamp(pivot.s + k * dx, 0.0f, 1.0f), std::clamp(pivot.t + k * dy, 0.0f, 1.0f)};
    };
    int n = 0;
    out[n++] = pivot;
    out[n++] = boundary(start);
    // The square's corners passed by the sweep, in sweep order.
    const UnitPoint corners[4] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    std::array<std::pair<float, UnitPoint>, 4> passed{};
    int m = 0;
    for (const UnitPoint& c : corners) {
        const float dx = c.s - pivot.s, dy = c.t - pivot.t;
        // A corner that is the pivot itself has no angle and is already the first point.
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
        float a = std::atan2(dy, dx) - start;  // the corner's angle past the start, in the sweep's sense
        // Angles are measured in the direction of travel and wrapped into (0, 2 pi]. A corner
        // lying exactly on the start ray thus counts as a full turn away and isn't added a second
        // time after boundary(start).
        if (sweep < 0.0f) a = -a;
        while (a <= 0.0f) a += 2.0f * kPi;
        while (a > 2.0f * kPi) a -= 2.0f * kPi;
        // The strict comparison leaves out a corner exactly at the end angle, since the end point
        // added last covers it.
        if (a < std::fabs(sweep)) passed[m++] = {a, c};
    }
    // At most four corners: an insertion sort by angle.
    for (int i = 1; i < m; ++i)
        for (int k = i; k > 0 && passed[k].first < passed[k - 1].first; --k) std::swap(passed[k], passed[k - 1]);
    for (int i = 0; i < m; ++i) out[n++] = passed[i].second;
    out[n++] = boundary(start + sweep);
    return n;
}

// Draws the shown part of a filled sprite over the quad `q` (corners bottom-left,
// top-left, top-right, bottom-right) as a fan of triangles.
void FillSpritePart(RenderTexture& target, const PixelBox& clip, const std::array<QuadVertex, 4>& q,
                    const UISprite& sprite, const Texture* texture, const Color& tint) {
    const float amount = sprite.GetFillAmount();
    // Written as a negation so that a NaN amount is rejected as well.
    if (!(amount > 0.0f)) return;
    std::array<UnitPoint, 8> poly{};
    const int n = FilledPolygon(sprite.GetFillDirection(), amount, sprite.GetInvert(), poly);
    // Maps a unit-square point onto the quad. Because texture coordinates follow the same mapping
    // as positions, a partial fill reveals part of the picture instead of squeezing the whole of
    // it.
    auto at = [&](const UnitPoint& p) {
        // Bilinear over the quad's corners, for position and texture coordinates alike.
        auto mix = [&](float QuadVertex::*f) {
            const float bottom = q[0].*f + (q[3].*f - q[0].*f) * p.s;
            const float top = q[1].*f + (q[2].*f - q[1].*f) * p.s;
            return bottom + (top - bottom) * p.t;
        };
        return QuadVertex{mix(&QuadVertex::x), mix(&QuadVertex::y), mix(&QuadVertex::u), mix(&QuadVertex::v)};
    };
    const QuadVertex first = at(poly[0]);
    for (int i = 1; i + 1 < n; ++i) {
        // A shared edge (first to the next point) belongs to the next triangle only.
        FillTriangle(target, clip, first, at(poly[i]), at(poly[i + 1]), texture, tint, i + 2 < n);
    }
}

// Edges are rounded to the nearest pixel, not tested at centres, so a strip one pixel wide covers
// exactly one column or row wherever it starts: 2.3 to 3.3 fills column 2, 2.6 to 3.6 fills column
// 3.
void FillBox(RenderTexture& target, const PixelBox& box, const Color& col) {
    const int xs = std::max(0, static_cast<int>(std::floor(box.x0 + 0.5f)));
    const int ys = std::max(0, static_cast<int>(std::floor(box.y0 + 0.5f)));
    const int xe = std::min(target.GetWidth(), static_cast<int>(std::floor(box.x1 + 0.5f)));
    const int ye = std::min(target.GetHeight(), static_cast<int>(std::floor(box.y1 + 0.5f)));
    for (int y = ys; y < ye; ++y)
        for (int x = xs; x < xe; ++x) BlendPixel(target, x, y, col);
}

// ---- Widgets -------------------------------------------------------------------

PixelBox ClipOf(const UIWidget& w, const Camera& camera, const PixelBox& viewport) {
    PixelBox clip = viewport;
    int guard = 0;
    // The limit of 64 steps ends the walk even if the parent links form a loop.
    for (const UIPanel* p = w.panel(); p && guard < 64; p = p->parentPanel(), ++guard) {
        if (!p->IsClipping()) continue;
        const auto corners = p->worldCorners();
        // Starts inverted so the first corner sets all four sides. The area is the upright box
        // around the projected corners, so a rotated panel cuts to its bounds and not to its
        // slanted outline.
        PixelBox b{1e30f, 1e30f, -1e30f, -1e30f};
        for (const Vector3& c : corners) {
            const Vector3 s = camera.WorldToScreenPoint(c);
            b.x0 = std::min(b.x0, s.x);
            b.y0 = std::min(b.y0, s.y);
            b.x1 = std::max(b.x1, s.x);
            b.y1 = std::max(b.y1, s.y);
        }
        clip = clip.Intersect(b);
    }
    return clip;
}

// Draws `text` centred in `rect` at `px` pixels (shrunk to the rectangle's
// width when asked), cut to `clip`.
void DrawTextBox(RenderTexture& target, const PixelBox& clip, const std::string& text, const PixelBox& rect, int px,
                 bool shrink, const Color& col) {
    // Reused between calls to avoid allocating for each text, so this function must not run on two
    // threads at once.
    static std::vector<uint32_t> s_codes;
    DecodeUtf8(text, s_codes);
    if (s_codes.empty()) return;
    const bool haveFont = EnsureFont();
    // Keeps the size usable for FreeType and within the 16 bits GetGlyph gives it in its key.
    px = std::clamp(px, 1, 512);
    auto measure = [&](int size, float& widest, int& lines) {
        // Adds up advances per line and keeps the widest. Line breaks are counted here and never
        // looked up as glyphs.
        widest = 0.0f;
        lines = 1;
        float line = 0.0f;
        for (uint32_t cp : s_codes) {
            if (cp == '\n') {
                widest = std::max(widest, line);
                line = 0.0f;
                ++lines;
                continue;
            }
            line += haveFont ? GetGlyph(cp, size)->advance : static_cast<float>(size) * 0.6f;
        }
        widest = std::max(widest, line);
    };
    float widest = 0.0f;
    int lines = 1;
    measure(px, widest, lines);
    if (shrink && widest > rect.x1 - rect.x0 && widest > 0.0f) {
        // Scales by the ratio of widths and rounds down: 20 pixels, 150 wide in a rectangle of
        // 100, becomes 13. The size never drops below 1, so very long text may still overrun and
        // is then cut by `clip`.
        px = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * (rect.x1 - rect.x0) / widest)));
        measure(px, widest, lines);
    }
    const float lineHeight = static_cast<float>(px);
    const float ascent = lineHeight * 0.8f;
    const float centreX = (rect.x0 + rect.x1) * 0.5f;
    // Top edge of the whole block, centred vertically. With two lines of 20 pixels around y = 50
    // it is 70, and the baselines fall at 54 and 34.
    float top = (rect.y0 + rect.y1) * 0.5f + lineHeight * static_cast<float>(lines) * 0.5f;

    size_t start = 0;
    // The comparison includes the end, so text ending in a line break gets a last empty line,
    // matching the count made by `measure`.
    while (start <= s_codes.size()) {
        size_t end = start;
        while (end < s_codes.size() && s_codes[end] != '\n') ++end;
        float width = 0.0f;
        for (size_t i = start; i < end; ++i)
            width += haveFont ? GetGlyph(s_codes[i], px)->advance : static_cast<float>(px) * 0.6f;
        // The line starts on a whole pixel, since glyph bitmaps are placed without resampling. The
        // pen then keeps fractional advances, and each glyph's position is converted to a pixel
        // separately.
        float pen = std::floor(centreX - width * 0.5f + 0.5f);
        const float baseline = std::floor(top - ascent + 0.5f);
        for (size_t i = start; i < end; ++i) {
            const uint32_t cp = s_codes[i];
            if (!haveFont) {
                const float w = static_cast<float>(px) * 0.6f;
                if (cp != ' ') {
                    // A hollow box one pixel thick in place of the glyph.
                    const PixelBox box{pen + 1.0f, baseline, pen + w - 1.0f, baseline + ascent};
                    FillBox(target, PixelBox{box.x0, box.y0, box.x1, box.y0 + 1.0f}.Intersect(clip), col);
                    FillBox(target, PixelBox{box.x0, box.y1 - 1.0f, box.x1, box.y1}.Intersect(clip), col);
                    FillBox(target, PixelBox{box.x0, box.y0, box.x0 + 1.0f, box.y1}.Intersect(clip), col);
                    FillBox(target, PixelBox{box.x1 - 1.0f, box.y0, box.x1, box.y1}.Intersect(clip), col);
                }
                pen += w;
                continue;
            }
            const Glyph* g = GetGlyph(cp, px);
            const int gx = static_cast<int>(pen) + g->left;
            const int gyTop = static_cast<int>(baseline) + g->top;  // y of the bitmap's top row + 1
            for (int row = 0; row < g->height; ++row) {
                // Bitmap rows run downwards while y runs up. With baseline 54 and top 10, row 0
                // goes to y = 63 and row 9 to y = 54, resting on the baseline.
                const int y = gyTop - 1 - row;
                if (y < 0 || y >= target.GetHeight()) continue;
                const float pyc = static_cast<float>(y) + 0.5f;
                if (pyc < clip.y0 || pyc >= clip.y1) continue;
                for (int colx = 0; colx < g->width; ++colx) {
                    const int x = gx + colx;
                    // BlendPixel doesn't check columns, so a glyph hanging over the side must be
                    // cut here.
                    if (x < 0 || x >= target.GetWidth()) continue;
                    const float pxc = static_cast<float>(x) + 0.5f;
                    if (pxc < clip.x0 || pxc >= clip.x1) continue;
                    const uint8_t cov = g->coverage[static_cast<size_t>(row) * static_cast<size_t>(g->width) +
                                                    static_cast<size_t>(colx)];
                    if (cov == 0) continue;
                    Color c = col;
                    // Coverage scales the text's alpha, which smooths the edges: 128 of 255 at
                    // alpha 0.5 gives about 0.25.
                    c.a = col.a * static_cast<float>(cov) / 255.0f;
                    BlendPixel(target, x, y, c);
                }
            }
            pen += g->advance;
        }
        top -= lineHeight;
        if (end >= s_codes.size()) break;
        start = end + 1;
    }
}

// Turns the font size from widget units into pixels and passes the text on. Glyphs are drawn
// upright whatever the label's rotation, which affects just the rectangle.
void DrawLabel(RenderTexture& target, const Camera& camera, const PixelBox& clip, UILabel& label,
               const std::array<Vector3, 4>& screen, float alpha) {
    // Screen pixels per widget unit, measured along the widget's height.
    const Transform* t = label.GetTransform();
    float unit = 1.0f;
    if (t) {
        const Vector3 a = camera.WorldToScreenPoint(t->TransformPoint(Vector3::Zero()));
        const Vector3 b = camera.WorldToScreenPoint(t->TransformPoint(Vector3(0.0f, 1.0f, 0.0f)));
        // Length on screen of one unit along the label's local y axis, so scaling by parents and
        // camera zoom both reach the font size: size 20 at 1.5 pixels per unit is drawn at 30.
        unit = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    }
    if (!std::isfinite(unit) || unit <= 0.0f) return;
    PixelBox rect{std::min(screen[0].x, screen[2].x), std::min(screen[0].y, screen[2].y),
                  std::max(screen[0].x, screen[2].x), std::max(screen[0].y, screen[2].y)};
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(label.GetFontSize()) * unit)), 1, 512);
    Color col = label.GetColor();
    // Replaces the colour's own alpha instead of multiplying it; the caller passes the widget's
    // final alpha.
    col.a = alpha;
    DrawTextBox(target, clip, label.GetText(), rect, px, label.GetOverflow() == UILabelOverflow::ShrinkContent, col);
}

// Runs the cheap rejections first (kind, alpha, clip area), then projects the corners, which come
// bottom-left, top-left, top-right, bottom-right. Labels leave early; sprites and textures share
// the quad code and differ in picture and texture coordinates.
void DrawWidget(RenderTexture& target, const Camera& camera, const PixelBox& viewport, UIWidget& w) {
    // A plain widget only lays out and groups its children: it has no picture.
    if (!dynamic_cast<UILabel*>(&w) && !dynamic_cast<UISprite*>(&w) && !dynamic_cast<UITexture*>(&w)) return;
    const float alpha = w.finalAlpha();
    if (!(alpha > 0.0f)) return;
    const PixelBox clip = ClipOf(w, camera, viewport);
    if (clip.Empty()) return;
    const auto& world = w.worldCorners();
    std::array<Vector3, 4> screen;
    for (size_t i = 0; i < 4; ++i) screen[i] = camera.WorldToScreenPoint(world[i]);
    // Behind a perspective camera: not drawn.
    if (!camera.IsOrthographic())
        for (const Vector3& s : screen)
            if (s.z <= 0.0f) return;

    if (auto* label = dynamic_cast<UILabel*>(&w)) {
        DrawLabel(target, camera, clip, *label, screen, alpha);
        return;
    }
    Color tint = w.GetColor();
    tint.a = alpha;
    const Texture* texture = nullptr;
    // The whole picture by default; it stays so for a sprite without atlas data, where no texture
    // is set and the quad is filled with the plain tint.
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    std::shared_ptr<Texture2D> atlasTexture;  // keeps the atlas picture alive while drawing
    if (auto* sprite = dynamic_cast<UISprite*>(&w)) {
        const UISpriteData* data = sprite->GetAtlasSprite();
        if (sprite->GetAtlas() && data) atlasTexture = sprite->GetAtlas()->GetTexture();
        if (atlasTexture && data && data->width > 0 && data->height > 0) {
            texture = atlasTexture.get();
            const float tw = static_cast<float>(atlasTexture->GetWidth());
            const float th = static_cast<float>(atlasTexture->GetHeight());
            // Sprite rectangles are measured from the picture's top-left corner.
            u0 = static_cast<float>(data->x) / tw;
            u1 = static_cast<float>(data->x + data->width) / tw;
            v1 = 1.0f - static_cast<float>(data->y) / th;
            v0 = 1.0f - static_cast<float>(data->y + data->height) / th;
        }
    } else if (auto* tex = dynamic_cast<UITexture*>(&w)) {
        texture = dynamic_cast<const Texture*>(tex->GetMainTexture());
        if (!texture) return;
        const Rect r = tex->GetUVRect();
        // A rectangle with both sizes zero counts as not set and shows the whole picture.
        if (r.width != 0.0f || r.height != 0.0f) {
            u0 = r.x;
            v0 = r.y;
            u1 = r.x + r.width;
            v1 = r.y + r.height;
        }
    }
    const std::array<QuadVertex, 4> q{
        QuadVertex{screen[0].x, screen[0].y, u0, v0}, QuadVertex{screen[1].x, screen[1].y, u0, v1},
        QuadVertex{screen[2].x, screen[2].y, u1, v1}, QuadVertex{screen[3].x, screen[3].y, u1, v0}};
    // A fill amount of 1 or more needs no polygon and falls through to the plain quad.
    if (auto* sprite = dynamic_cast<UISprite*>(&w);
        sprite && sprite->GetType() == UISpriteType::Filled && sprite->GetFillAmount() < 1.0f) {
        FillSpritePart(target, clip, q, *sprite, texture, tint);
        return;
    }
    FillQuad(target, clip, q, texture, tint);
}

// Cleared and refilled by each DrawWidgets call, keeping its capacity between frames. Its pointers
// mean nothing outside that call.
std::vector<Item> s_items;
bool s_registered = false;

}  // namespace

// The flag makes repeated calls harmless, so explicit calls can be mixed with the link-time hook
// at the end.
void UIRenderer::RegisterModule() {
    if (s_registered) return;
    s_registered = true;
    Rasterizer::SetExtraPass([](Camera& camera, RenderTexture& target) { DrawWidgets(camera, target); });
}

void UIRenderer::DrawWidgets(Camera& camera, RenderTexture& target) {
    const Rect pr = camera.GetPixelRect();
    // Cut to the target as well as the camera's rectangle. The clip boxes derived from it inherit
    // these limits, which the pixel writers rely on.
    PixelBox viewport{std::max(0.0f, pr.XMin()), std::max(0.0f, pr.YMin()),
                      std::min(static_cast<float>(target.GetWidth()), pr.XMax()),
                      std::min(static_cast<float>(target.GetHeight()), pr.YMax())};
    if (viewport.Empty()) return;
    s_items.clear();
    const auto& list = UIWidget::List();
    for (size_t i = 0; i < list.size(); ++i) {
        UIWidget* w = list[i];
        if (!w || !w->IsActiveAndEnabled() || !camera.DrawsLayer(w->GetGameObject()->GetLayer())) continue;
        const UIPanel* p = w->panel();
        // A widget without a panel sorts as if its panel had depth 0.
        s_items.push_back({w, p ? p->GetDepth() : 0, w->GetDepth(), i});
    }
    // Ascending order paints higher depths later and so on top; panel depth wins, so widget depth
    // 0 in panel 1 covers widget depth 50 in panel 0. std::sort isn't stable, and the list
    // position as last key keeps equal depths from swapping between frames.
    std::sort(s_items.begin(), s_items.end(), [](const Item& a, const Item& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    for (const Item& item : s_items) DrawWidget(target, camera, viewport, *item.widget);
}

namespace {
PixelBox BoxOf(const Rect& r) { return {r.XMin(), r.YMin(), r.XMax(), r.YMax()}; }
}  // namespace

void UIRenderer::FillRect(RenderTexture& target, const Rect& rect, const Rect& clip, const Texture* texture,
                          const Rect& uv, const Color& tint) {
    // The caller's clip may reach beyond the target, so it is cut to the target before any pixel
    // is addressed.
    const PixelBox c = BoxOf(clip).Intersect(
        PixelBox{0.0f, 0.0f, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight())});
    if (c.Empty() || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // A negative uv width or height makes the coordinates run backwards, which mirrors the
    // picture.
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const std::array<QuadVertex, 4> q{
        QuadVertex{rect.XMin(), rect.YMin(), u0, v0}, QuadVertex{rect.XMin(), rect.YMax(), u0, v1},
        QuadVertex{rect.XMax(), rect.YMax(), u1, v1}, QuadVertex{rect.XMax(), rect.YMin(), u1, v0}};
    FillQuad(target, c, q, texture, tint);
}

void UIRenderer::DrawText(RenderTexture& target, const Rect& rect, const Rect& clip, const std::string& text,
                          int pixelSize, const Color& color, bool shrinkToWidth) {
    const PixelBox c = BoxOf(clip).Intersect(
        PixelBox{0.0f, 0.0f, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight())});
    if (c.Empty()) return;
    // An empty text and sizes outside 1..512 are dealt with inside DrawTextBox, so they need no
    // check here.
    DrawTextBox(target, c, text, BoxOf(rect), pixelSize, shrinkToWidth, color);
}

void UIRenderer::SetFontPath(const std::string& path) {
    FontState& f = Font();
    // Setting the same path again keeps the cached glyphs, and also means a font that failed isn't
    // retried this way.
    if (f.path == path) return;
    // Only drops the old font; the new file is opened when text is next drawn or FontAvailable is
    // called.
    DropFont(f);
    f.path = path;
}

// Refers to the stored string itself, so a reference kept by the caller shows later path changes.
const std::string& UIRenderer::GetFontPath() { return Font().path; }

// Not a plain query: the first call may open the font file and log the warning.
bool UIRenderer::FontAvailable() { return EnsureFont(); }

ENGINE_ON_LINK(UIRenderer) { UIRenderer::RegisterModule(); }

}  // namespace engine
