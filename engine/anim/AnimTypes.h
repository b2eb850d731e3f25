#pragma once

namespace engine {

// Makes the animation component types known by name (legacy animation,
// the state-machine animator, particle systems and the skeletal-animation
// stand-in).
void RegisterAnimTypes();

}  // namespace engine
