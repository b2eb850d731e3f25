#pragma once

namespace NORVA {

// Registers the paint surface components by name for scene and template
// data, along with the mesh collider they paint through, the shaders they
// draw with and the immediate drawing and temporary texture modules.
void RegisterPaintTypes();

}  // namespace NORVA
