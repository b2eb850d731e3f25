#pragma once

namespace NORVA {

// Makes the race scene's component types known by name (the runners' and the
// track's types too).
void RegisterRaceSceneTypes();

}  // namespace NORVA
