/*
 * Registers the abstract fade type with the engine; it holds no logic.
 */
#include "shell/loading/LoadingFade.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(LoadingFade)

}  // namespace NORVA
