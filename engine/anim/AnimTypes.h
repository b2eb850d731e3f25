#pragma once

namespace engine {

// Makes the animation component types known by name (legacy animation and
// the skeletal-animation stand-in).
void RegisterAnimTypes();

}  // namespace engine
