/*
 * Registers PBaseProxy with the engine's type system, without reflected members.
 */
#include "shell/pages/PBaseProxy.h"

#include "shell/pages/PBase.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(PBaseProxy)

}  // namespace NORVA
