#pragma once

namespace NORVA {

// Registers the animated-entity, effect and animation-event component types
// by name (and the engine's animation types they build on).
void RegisterEntityTypes();

}  // namespace NORVA
