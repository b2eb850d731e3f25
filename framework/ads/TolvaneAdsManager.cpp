/*
 * Forwards static advertising calls to the live AdCalls, using one registered component as the
 * gate. Awake checks the keys, registers the component and keeps its object across scene loads.
 * Target looks both objects up again at each call, so a request made before registration or after
 * destruction does nothing. At link time GameUtils receives the rewarded video call, and a reset
 * handler for the advertising state is added.
 */
#include "framework/ads/TolvaneAdsManager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/runtime/Debug.h"
#include "framework/ads/AdCalls.h"
#include "framework/ads/AdSettingsReader.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/platform/VideoAdsService.h"
#include "engine/runtime/Player.h"
#include "framework/Common.h"
#include "framework/GameUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(TolvaneAdsManager)

void TolvaneAdsManager::Reflect(engine::TypeBuilder<TolvaneAdsManager>& b) { b.Method("ad", &TolvaneAdsManager::ad); }

TolvaneAdsManager* TolvaneAdsManager::instance() { return s_instance.Get(); }

std::string TolvaneAdsManager::mediationAppKey() {
    const AdSettings* settings = AdSettingsReader::ScriptableObject();
    return settings ? settings->MediationAppKey : std::string();
}

std::string TolvaneAdsManager::mobileAdsAppId() {
    const AdSettings* settings = AdSettingsReader::ScriptableObject();
    return settings ? settings->MobileAdsAppId : std::string();
}

void TolvaneAdsManager::CheckKeys() {
    // The null test comes first because the key tests read through the pointer; all three cases
    // end in the same exception.
    const AdSettings* settings = AdSettingsReader::ScriptableObject();
    if (!settings || settings->MediationAppKey.empty() || settings->MobileAdsAppId.empty())
        throw std::runtime_error(kMissingKeysMessage);
}

void TolvaneAdsManager::Awake() {
    // The refusal must not cross the engine's component creation or the
    // scene loader: it is logged and the facade stays unavailable.
    try {
        CheckKeys();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        // Returning before s_instance is set keeps Target() from finding this component.
        SetEnabled(false);
        return;
    }
    // A later component gives way and takes its whole object with it, leaving the registered one
    // in place.
    if (TolvaneAdsManager* live = s_instance.Get(); live && live != this) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    s_instance = this;
    mAvailable = true;
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

void TolvaneAdsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the live facade, hence the
    // comparison.
    if (s_instance.Get() == this) s_instance = engine::Ref<TolvaneAdsManager>();
}

namespace {
// The live AdCalls behind a live facade, or null.
AdCalls* Target() { return TolvaneAdsManager::instance() ? AdCalls::instance() : nullptr; }
}  // namespace

void TolvaneAdsManager::showInterstitialAdTolvane() {
    if (AdCalls* ads = Target()) ads->MobileAds_Placement();
}

void TolvaneAdsManager::showRewardedVideoAdTolvane() {
    if (AdCalls* ads = Target()) ads->RewardVideo();
}

void TolvaneAdsManager::showBannerAdTolvane() {
    if (AdCalls* ads = Target()) ads->showBanner();
}

void TolvaneAdsManager::hideBannerAdTolvane() {
    if (AdCalls* ads = Target()) ads->RemoveBanner();
}

void TolvaneAdsManager::ad() { showInterstitialAdTolvane(); }

ENGINE_ON_LINK(TolvaneAdsManager) {
    // The callable still passes through Target(), so it can be registered before any facade
    // exists.
    GameUtils::SetRewardedVideoShower([] { TolvaneAdsManager::showRewardedVideoAdTolvane(); });
    engine::Player::AddResetHandler([] {
        engine::MobileAdsService::Reset();
        engine::VideoAdsService::Reset();
        AdSettingsReader::Unload();
        Common::ResetAdsState();
    });
}

}  // namespace NORVA
