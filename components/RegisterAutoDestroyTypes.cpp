/*
 * Requests the type object of QDAutoDestroy, which registers it by name.
 */
#include "components/RegisterAutoDestroyTypes.h"

#include "components/QDAutoDestroy.h"

namespace NORVA {

void RegisterAutoDestroyTypes() { QDAutoDestroy::StaticType(); }

}  // namespace NORVA
