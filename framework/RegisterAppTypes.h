#pragma once

namespace NORVA {

// Makes the application object's component types known by name (scene and
// template loader) and hooks the native bridge's state into the engine reset.
void RegisterAppTypes();

}  // namespace NORVA
