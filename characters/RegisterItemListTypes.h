#pragma once

namespace NORVA {

// Registers the item cell and item list components (and the types they build
// on) with the type registry, so that templates can create them by name.
void RegisterItemListTypes();

}  // namespace NORVA
