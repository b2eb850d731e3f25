#pragma once

namespace engine {

// Registers the shaders that paint surfaces draw with (idempotent):
// - "NVShader/Draw Texture": "_MainTex" tinted by "_Color", alpha-blended (brush stamps).
// - "NVShader/CoverDest": writes "_Color" over the destination (clearing).
// - "Custom/CanvasCleanEffect": the canvas shown on a mesh, alpha-blended;
// - "Custom/CanvasCleanEffectSave": the same combination written opaque (baking).
// The canvas combination: "_MainTex" is the base picture; when "_BeginDraw"
// is set, the strokes of "_DrawTex" cover it by their alpha, showing their
// own colour, or "_TargetTex" where "_IsBlendToTarget" is set.
void RegisterPaintShaders();

}  // namespace engine
