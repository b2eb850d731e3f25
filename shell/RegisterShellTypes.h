#pragma once

namespace NORVA {

// Makes the page shell's component types known to the scene loader by name
// (the scene-change components and the start-up scaffolding) and installs the
// reset of the scene-change state.
void RegisterShellTypes();

}  // namespace NORVA
