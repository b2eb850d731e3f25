#pragma once

namespace NORVA {

// Registers the sound player's component type and the engine's audio types
// (and installs the mixer).
void RegisterSoundTypes();

}  // namespace NORVA
