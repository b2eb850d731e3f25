#pragma once

namespace NORVA {

// Registers the title page's component types by name.
void RegisterTitleTypes();

}  // namespace NORVA
