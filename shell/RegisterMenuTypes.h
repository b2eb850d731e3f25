#pragma once

namespace NORVA {

// Makes the corner menu, the side-kept widgets, the tool tray, the energy
// gauge and the counting label known to the scene loader by name.
void RegisterMenuTypes();

}  // namespace NORVA
