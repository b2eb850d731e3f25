#pragma once

namespace NORVA {

// Makes the page base's and the coin and heart rewards' component types known
// by name (scene and template data, calls by name).
void RegisterPageTypes();

}  // namespace NORVA
