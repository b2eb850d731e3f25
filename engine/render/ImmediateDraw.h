#pragma once
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

// Immediate drawing into the active render target (RenderTexture::Active(),
// or the screen buffer when none) on the software renderer. Positions pass
// through the current matrix into normalised device coordinates ([-1, 1] on
// both axes, -1 at the target's left and bottom edge); the matrix starts as
// the pixel matrix of nothing in particular (identity) and is saved and
// restored with PushMatrix/PopMatrix. Only the affine part of the matrix is
// used (the pixel and orthographic matrices are affine). No depth test.
class ImmediateDraw {
public:
    static void PushMatrix();
    // Popping more than was pushed restores the identity.
    static void PopMatrix();
    static void LoadIdentity();
    // Drawing coordinates (left..right, bottom..top) cover the whole target.
    // (0, w, h, 0) gives pixels with y growing downward from the top edge.
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    // Drawing coordinates in [0, 1] cover the target, y growing upward.
    static void LoadOrtho();
    static void LoadMatrix(const Matrix4x4& m);
    static const Matrix4x4& CurrentMatrix();

    // Draws `texture` over `rect` through `material` (its "_MainTex" is the
    // texture while drawing; its shader shades and blends). The rectangle's
    // (x, y) corner shows the texture's top-left, as screen rectangles whose
    // y grows downward expect. Null material: the texture alpha-blended.
    // Null texture with a material: the material's own "_MainTex".
    static void DrawTexture(const Rect& rect, Texture* texture, Material* material = nullptr);

    // Triangles (three positions each) with per-vertex colours (one per
    // position; missing ones read white) through `material`, or plain
    // alpha-blended vertex colours when none.
    static void DrawTriangles(std::span<const Vector3> positions, std::span<const Color> colors,
                              Material* material = nullptr);

    // Forgets the matrix stack (engine reset).
    static void Reset();
    // Hooks the engine reset (once).
    static void RegisterModule();
};

}  // namespace engine
