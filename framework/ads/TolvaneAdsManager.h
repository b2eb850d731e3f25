#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// The advertising facade the game calls. Every operation goes to the live
// AdCalls and does nothing without one, or while no available facade is
// registered (the operations are static and keep no state of their own).
//
// On creation the facade checks the build's advertising keys, read from the
// settings file "AdSettings" in the game's data (not built into the code).
// When the file is missing or a key is empty, the refusal is logged as an
// error, the component switches itself off and does not register: ads are
// unavailable and nothing crashes. A second facade destroys its own object.
class TolvaneAdsManager : public engine::Script {
    ENGINE_TYPE(TolvaneAdsManager, engine::Script)
public:
    static inline const std::string kMissingKeysMessage =
        "TolvaneAdsManager: please set up both the mediation app key (MediationAppKey) and the mobile ads app id "
        "(MobileAdsAppId) in the advertising settings.";

    TolvaneAdsManager() = default;

    // The live, available facade, or null.
    static TolvaneAdsManager* instance();

    // The build's keys from the settings; empty when the settings are missing.
    static std::string mediationAppKey();
    static std::string mobileAdsAppId();
    static std::string getMobileAdsAppId() { return mobileAdsAppId(); }

    static void showInterstitialAdTolvane();
    static void showRewardedVideoAdTolvane();
    static void showBannerAdTolvane();
    static void hideBannerAdTolvane();
    static void destroyBannerAdTolvane() {}
    // showInterstitialAdTolvane (callable by name).
    void ad();

    // Whether this component passed the key check and registered.
    bool IsAvailable() const { return mAvailable; }

protected:
    void Awake() override;
    void Start() override {}
    void OnApplicationPause(bool /*paused*/) override {}
    void OnDestroy() override;

private:
    // Throws std::runtime_error(kMissingKeysMessage) when a key is empty.
    static void CheckKeys();

    static inline engine::Ref<TolvaneAdsManager> s_instance;
    bool mAvailable = false;
};

}  // namespace NORVA
