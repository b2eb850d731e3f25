#pragma once

namespace NORVA {

// Registers the free scroll views and their drag items by name for scene
// and template data.
void RegisterScrollTypes();

}  // namespace NORVA
