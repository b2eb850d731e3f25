#pragma once

namespace NORVA {

// Makes the game utilities' component types (GameUtils, DirtyObject,
// P004Timer) known to the scene and template loader, and returns the
// utilities' static state to its start-up values on each engine reset.
void RegisterUtilsTypes();

}  // namespace NORVA
