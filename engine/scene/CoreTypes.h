#pragma once

namespace engine {

// Makes the core component types (Transform, Script, ...) known to the scene
// loader by name. Each module has such a function; the executable calls them all.
void RegisterCoreTypes();

}  // namespace engine
