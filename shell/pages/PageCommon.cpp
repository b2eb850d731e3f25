/*
 * Gives Common a touch handler that forwards to the live page, so Common needs no page shell code.
 */
#include "shell/pages/PageCommon.h"

#include "shell/pages/PBase.h"
#include "framework/Common.h"

namespace NORVA {

void PageCommon::SetSceneTouchEnable(bool enable) {
    if (PBase* page = PBase::Instance()) page->SetSceneTouchEnable(enable);
}

ENGINE_ON_LINK(PageCommon) { Common::SetSceneTouchHandler(&PageCommon::SetSceneTouchEnable); }

}  // namespace NORVA
