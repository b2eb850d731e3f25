/*
 * Registers the CCD chain component, which reflects no fields itself.
 */
#include "components/ik/IKCCD.h"

namespace NORVA::NVIK {

ENGINE_IMPLEMENT_TYPE_EMPTY(IKCCD)

}  // namespace NORVA::NVIK
