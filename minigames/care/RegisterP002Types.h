#pragma once

namespace NORVA {

// Registers the horse dress-up page's component types and those its scene
// data relies on (the item list, the roles, the animator and touch helpers).
void RegisterP002Types();

}  // namespace NORVA
