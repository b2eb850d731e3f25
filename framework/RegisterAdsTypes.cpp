/*
 * Touches each component's StaticType on every call, then installs two process-wide hooks once:
 * the rewarded video route and the reset handler.
 */
#include "framework/RegisterAdsTypes.h"

#include "engine/platform/MobileAdsService.h"
#include "engine/platform/VideoAdsService.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UITypes.h"
#include "framework/AdCalls.h"
#include "framework/AdSettingsReader.h"
#include "framework/Common.h"
#include "framework/GameUtils.h"
#include "framework/NativeAd.h"
#include "framework/Rewarded.h"
#include "framework/TolvaneAdsManager.h"

namespace NORVA {

void RegisterAdsTypes() {
    engine::RegisterUITypes();
    AdCalls::StaticType();
    TolvaneAdsManager::StaticType();
    NativeAd::StaticType();
    Rewarded::StaticType();
    // Guards only the hooks below, so repeated calls do not add a second reset handler. The flag
    // outlives engine resets, as the handler is meant to run on each of them.
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    GameUtils::SetRewardedVideoShower([] { TolvaneAdsManager::showRewardedVideoAdTolvane(); });
    engine::Player::AddResetHandler([] {
        engine::MobileAdsService::Reset();
        engine::VideoAdsService::Reset();
        AdSettingsReader::Unload();
        Common::ResetAdsState();
    });
}

}  // namespace NORVA
