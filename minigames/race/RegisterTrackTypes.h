#pragma once

namespace NORVA {

// Registers the race track's component types by name.
void RegisterTrackTypes();

}  // namespace NORVA
