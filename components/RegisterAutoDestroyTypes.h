#pragma once

namespace NORVA {

// Registers QDAutoDestroy by name (scene data, and the framework's particle
// helper, which adds it by type name).
void RegisterAutoDestroyTypes();

}  // namespace NORVA
