#pragma once

namespace engine {

// Shaders coloured only by material colours (registered at start-up):
// - "Custom/Gradient" (blocks and obstacles): a vertical blend from
//   "_ColorLow" at the bottom of the mesh's texture space to "_ColorHigh" at
//   the top, lit across by a blend from "_ColorX" (left) to "_ColorY" (right)
//   over its middle band, so each face shows both sets of colours.
// - "Custom/Sky": a vertical blend from "_Color1" (bottom) to "_Color2" (top).
inline constexpr const char* kGradientShader = "Custom/Gradient";
inline constexpr const char* kSkyShader = "Custom/Sky";
void RegisterColorShaders();

}  // namespace engine
