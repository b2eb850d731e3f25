#pragma once

namespace NORVA {

// Registers the princess dress-up page's component types (and the item list
// and role types it builds on) by name for scene data.
void RegisterP001Types();

}  // namespace NORVA
