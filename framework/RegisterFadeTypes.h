#pragma once

namespace NORVA {

// Makes the screen fade's component type (and the render types its template
// uses) known to the scene and template loader.
void RegisterFadeTypes();

}  // namespace NORVA
