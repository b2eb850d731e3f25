/*
 * Registers the page, coin, heart and snapshot components through their StaticType calls, then
 * connects the framework's touch switch to the current page.
 */
#include "shell/RegisterPageTypes.h"

#include "framework/Common.h"
#include "framework/Snapshot.h"
#include "shell/FlyCoins.h"
#include "shell/FlyHeart.h"
#include "shell/HeartProgressBar.h"
#include "shell/NVSnapshot.h"
#include "shell/PBase.h"
#include "shell/PBaseProxy.h"
#include "shell/PMiniGame.h"
#include "shell/PageCommon.h"
#include "shell/PlayerCoins.h"

namespace NORVA {

void RegisterPageTypes() {
    (void)PBase::StaticType();
    (void)PMiniGame::StaticType();
    (void)PBaseProxy::StaticType();
    (void)PlayerCoins::StaticType();
    (void)FlyCoins::StaticType();
    (void)FlyHeart::StaticType();
    (void)HeartProgressBar::StaticType();
    (void)NVSnapshot::StaticType();
    (void)Snapshot::StaticType();  // the photo panel template carries it
    // Lets Common switch touches through a function pointer; PageCommon looks up the current page
    // at each call, so page changes need no new handler.
    Common::SetSceneTouchHandler(&PageCommon::SetSceneTouchEnable);
}

}  // namespace NORVA
