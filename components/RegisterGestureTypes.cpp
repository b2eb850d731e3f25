/*
 * Requests the type object of each touch forwarder, so scene and template data can name them once
 * this has run.
 */
#include "components/RegisterGestureTypes.h"

#include "components/NGUIEventDelegate.h"
#include "components/QDNGUIEventDelegate.h"
#include "components/QDTouchEventDelegate.h"

namespace NORVA {

void RegisterGestureTypes() {
    NGUIEventDelegate::StaticType();
    QDNGUIEventDelegate::StaticType();
    QDTouchEventDelegate::StaticType();
}

}  // namespace NORVA
