#pragma once

namespace NORVA {

// Makes the runner and track-object component types known by name.
void RegisterRunnerTypes();

}  // namespace NORVA
