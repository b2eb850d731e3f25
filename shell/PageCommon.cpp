/*
 * Passes a touch switch on to the current page, if any.
 */
#include "shell/PageCommon.h"

#include "shell/PBase.h"

namespace NORVA {

void PageCommon::SetSceneTouchEnable(bool enable) {
    if (PBase* page = PBase::Instance()) page->SetSceneTouchEnable(enable);
}

}  // namespace NORVA
