#pragma once

namespace engine {

// Makes the widget toolkit's component types known to the scene loader by
// name (and the camera and collider types it builds on).
void RegisterUITypes();

}  // namespace engine
