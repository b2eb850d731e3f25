#pragma once

namespace NORVA {
// Registers the sign-in panel's component types.
void RegisterSignInTypes();
}
