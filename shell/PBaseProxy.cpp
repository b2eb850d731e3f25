/*
 * Registers the proxy component type with the engine's type system.
 */
#include "shell/PBaseProxy.h"

#include "shell/PBase.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(PBaseProxy)

}  // namespace NORVA
