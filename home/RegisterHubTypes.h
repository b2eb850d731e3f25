#pragma once

namespace NORVA {
// Registers the map hub's component types and those its scene data uses
// (sign-in panel, spline motion, touch delegates, scroll view).
void RegisterHubTypes();
}  // namespace NORVA
