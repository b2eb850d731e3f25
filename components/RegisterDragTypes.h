#pragma once

namespace NORVA {

// Registers the touch-and-drag component (and the mesh collider it adds to
// 3D objects) by name for scene and template data.
void RegisterDragTypes();

}  // namespace NORVA
