#pragma once

namespace NORVA {

// Makes the dialog and small-widget component types known by name (with the
// engine's animation types they use).
void RegisterDialogTypes();

}  // namespace NORVA
