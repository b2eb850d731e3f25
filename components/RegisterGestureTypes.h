#pragma once

namespace NORVA {

// Registers the touch forwarder components by name for scene and template
// data (the gesture processor is a plain object and needs no registration).
void RegisterGestureTypes();

}  // namespace NORVA
