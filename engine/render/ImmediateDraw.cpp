/*
 * Textured rectangles and coloured triangles are drawn on the CPU, straight into the colour buffer
 * of the current target. Both draw calls take their corners through the shared matrix to target
 * pixels, bound them with PixelBox, then test each pixel centre in that box and blend the shaded
 * colour in. The matrix and its stack are state for the whole file and outlast a draw call, so a
 * caller that changes the matrix brackets its work with PushMatrix and PopMatrix. The reset
 * handler clears both.
 */
#include "engine/render/ImmediateDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Player.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

Matrix4x4 s_matrix = Matrix4x4::Identity();
// The stack is allocated on first use and not destroyed at exit, so it can be used during static
// initialisation and teardown whatever the order of the files.
std::vector<Matrix4x4>& Stack() {
    static auto* s_stack = new std::vector<Matrix4x4>();
    return *s_stack;
}
bool s_hooked = false;

// Blending reads the pixel already there, so a NaN or infinity once written could spread into
// later drawing; both draw calls drop such fragments.
bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

RenderTexture& Target() {
    RenderTexture* t = RenderTexture::Active();
    return t ? *t : RenderTexture::ScreenBuffer();
}

// Drawing coordinates -> target pixels (bottom-left origin).
Vector2 ToPixel(const Vector3& p, int width, int height) {
    // Device coordinates -1 and 1 map to 0 and the full size: x = 0.5 on a target 800 wide gives
    // 0.75 * 800 = 600.
    const Vector3 n = s_matrix.MultiplyPoint3x4(p);
    return {(n.x * 0.5f + 0.5f) * static_cast<float>(width), (n.y * 0.5f + 0.5f) * static_cast<float>(height)};
}

// The pixel box [x0, x1) x [y0, y1) covering the points, inside the target.
bool PixelBox(std::span<const Vector2> pts, int width, int height, int& x0, int& x1, int& y0, int& y1) {
    // The first point seeds the bounds, so the list must not be empty; the callers pass four
    // points or three.
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vector2& p : pts) {
        // One non-finite corner rejects the whole shape, which also keeps NaN away from the
        // integer conversion below.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Clamping happens while the value is still a float, because converting a float outside the
    // range of int is undefined.
    const auto clampI = [](float v, int hi) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi))); };
    // Rounding outward keeps partly covered pixels in the box: x from 2.3 to 5.1 gives the columns
    // 2 to 5, with x1 = 6 exclusive.
    x0 = clampI(std::floor(minX), width);
    x1 = clampI(std::ceil(maxX), width);
    y0 = clampI(std::floor(minY), height);
    y1 = clampI(std::ceil(maxY), height);
    // A shape wholly outside the target has both bounds clamped to the same edge and is reported
    // as empty.
    return x0 < x1 && y0 < y1;
}

}  // namespace

void ImmediateDraw::PushMatrix() { Stack().push_back(s_matrix); }

void ImmediateDraw::PopMatrix() {
    auto& stack = Stack();
    if (stack.empty()) {
        s_matrix = Matrix4x4::Identity();
        return;
    }
    s_matrix = stack.back();
    stack.pop_back();
}

void ImmediateDraw::LoadIdentity() { s_matrix = Matrix4x4::Identity(); }

void ImmediateDraw::LoadPixelMatrix(float left, float right, float bottom, float top) {
    if (left == right || bottom == top) return;  // no area: keep the current matrix
    s_matrix = Matrix4x4::Ortho(left, right, bottom, top, -1.0f, 1.0f);
}

void ImmediateDraw::LoadOrtho() { s_matrix = Matrix4x4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f); }

void ImmediateDraw::LoadMatrix(const Matrix4x4& m) { s_matrix = m; }

// The reference is to the live matrix and shows later changes; copy it to keep the value.
const Matrix4x4& ImmediateDraw::CurrentMatrix() { return s_matrix; }

void ImmediateDraw::DrawTexture(const Rect& rect, Texture* texture, Material* material) {
    if (!texture && !material) return;
    RenderTexture& target = Target();
    const int width = target.GetWidth(), height = target.GetHeight();
    // Corners: origin (x, y), along the width, along the height.
    const Vector2 p0 = ToPixel({rect.x, rect.y, 0.0f}, width, height);
    const Vector2 pu = ToPixel({rect.x + rect.width, rect.y, 0.0f}, width, height);
    const Vector2 pv = ToPixel({rect.x, rect.y + rect.height, 0.0f}, width, height);
    const Vector2 eu = pu - p0, ev = pv - p0;
    // An affine matrix turns the rectangle into a parallelogram, so the fourth corner follows from
    // the other three.
    const Vector2 pts[4] = {p0, pu, pv, pu + ev};
    int x0, x1, y0, y1;
    if (!PixelBox(pts, width, height, x0, x1, y0, y1)) return;
    // This is the parallelogram's signed area in pixels. Near zero it has collapsed to a line and
    // could not be inverted. The sign cancels out in s and t, so mirrored rectangles, such as
    // those under a y-down matrix, are drawn too.
    const float det = eu.x * ev.y - eu.y * ev.x;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return;
    const float inv = 1.0f / det;

    Shader* shader = material ? material->GetShader() : nullptr;
    if (material && !shader) return;  // a material without shader draws nothing
    AssetRef<Texture> previous;
    // The texture is lent to the material for this draw and the former one put back at the end. A
    // return added in between would leave the material changed for its other users.
    if (material && texture) {
        previous = AssetRef<Texture>(material->GetTexture(Material::kMainTex));
        material->SetTexture(Material::kMainTex, AssetRef<Texture>(texture));
    }
    const BlendMode blend = shader ? shader->GetBlendMode() : BlendMode::AlphaBlend;
    std::span<Color> colors = target.ColorBuffer();
    FragmentInput in;
    // A fragment that depends on the material alone is shaded once.
    const bool uniform = shader && shader->GetProgram().uniformFragment;
    const Color uniformFrag = uniform ? shader->Shade(in, *material) : Color();
    for (int py = y0; py < y1; ++py) {
        const float sy = static_cast<float>(py) + 0.5f;
        for (int px = x0; px < x1; ++px) {
            const float sx = static_cast<float>(px) + 0.5f;
            // The offset d from p0 is solved as d = s * eu + t * ev. With eu = (100, 0), ev = (0,
            // -50) and d = (25, -10), det is -5000, s = -1250 / -5000 = 0.25 and t = -1000 / -5000
            // = 0.2.
            const float dx = sx - p0.x, dy = sy - p0.y;
            // Position inside the rectangle: s along the width, t along the height.
            const float s = (dx * ev.y - dy * ev.x) * inv;
            const float t = (eu.x * dy - eu.y * dx) * inv;
            // The upper bounds are exclusive so that rectangles sharing an edge do not both blend
            // the pixels along it.
            if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) continue;
            Color frag;
            if (uniform) {
                frag = uniformFrag;
            } else {
                // Flipping t makes the edge through (x, y) read the texture at v = 1, its top.
                in.uv = {s, 1.0f - t};
                in.screenPosition = {sx, sy};
                frag = shader ? shader->Shade(in, *material) : texture->Sample(in.uv);
            }
            if (!Finite(frag)) continue;
            Color& dst = colors[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
            dst = BlendColor(blend, frag, dst);
        }
    }
    if (material && texture) material->SetTexture(Material::kMainTex, previous);
}

void ImmediateDraw::DrawTriangles(std::span<const Vector3> positions, std::span<const Color> vertexColors,
                                  Material* material) {
    Shader* shader = material ? material->GetShader() : nullptr;
    if (material && !shader) return;
    RenderTexture& target = Target();
    const int width = target.GetWidth(), height = target.GetHeight();
    const BlendMode blend = shader ? shader->GetBlendMode() : BlendMode::AlphaBlend;
    std::span<Color> colors = target.ColorBuffer();
    const auto colorAt = [&](size_t i) { return i < vertexColors.size() ? vertexColors[i] : Color::White(); };
    FragmentInput in;
    // One or two positions left over at the end are ignored. Adding to i, rather than subtracting
    // from the unsigned size, keeps short and empty lists from wrapping around.
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        const Vector2 pts[3] = {ToPixel(positions[i], width, height), ToPixel(positions[i + 1], width, height),
                                ToPixel(positions[i + 2], width, height)};
        const Vector2 &a = pts[0], &b = pts[1], &c = pts[2];
        int x0, x1, y0, y1;
        if (!PixelBox(pts, width, height, x0, x1, y0, y1)) continue;
        // This is twice the signed area; dividing the weights by it makes them positive inside for
        // either winding, so no triangle is culled by its facing.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!std::isfinite(area) || std::fabs(area) < 1e-12f) continue;
        const float invArea = 1.0f / area;
        const Color ca = colorAt(i), cb = colorAt(i + 1), cc = colorAt(i + 2);
        for (int py = y0; py < y1; ++py) {
            const float sy = static_cast<float>(py) + 0.5f;
            for (int px = x0; px < x1; ++px) {
                const float sx = static_cast<float>(px) + 0.5f;
                // Each weight is 1 at its own corner and 0 on the opposite side; wc takes the
                // remainder, so the three sum to 1.
                const float wa = ((b.x - sx) * (c.y - sy) - (b.y - sy) * (c.x - sx)) * invArea;
                const float wb = ((c.x - sx) * (a.y - sy) - (c.y - sy) * (a.x - sx)) * invArea;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                in.color = ca * wa + cb * wb + cc * wc;
                in.uv = {0.0f, 0.0f};
                in.screenPosition = {sx, sy};
                const Color frag = shader ? shader->Shade(in, *material) : in.color;
                if (!Finite(frag)) continue;
                Color& dst = colors[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
                dst = BlendColor(blend, frag, dst);
            }
        }
    }
}

void ImmediateDraw::Reset() {
    Stack().clear();
    s_matrix = Matrix4x4::Identity();
}

void ImmediateDraw::RegisterModule() {
    if (s_hooked) return;
    s_hooked = true;
    Player::AddResetHandler([] { Reset(); });
}

ENGINE_ON_LINK(ImmediateDraw) { ImmediateDraw::RegisterModule(); }

}  // namespace engine
