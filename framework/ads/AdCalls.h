#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/platform/VideoAdsService.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// Drives the two advertising services: keeps one interstitial and one
// rewarded advertisement of the mobile ads service loading or loaded
// (each is requested again when one closes), places the banner, applies a
// loaded native advertisement's icon, and falls back to the video service's
// placements when the mobile ads service has nothing ready. A rewarded video
// watched to the end through either service adds 1000 to the preference
// "Cash". One instance per process: a second one destroys its own object
// before it starts anything.
class AdCalls : public engine::Script, public engine::VideoAdsService::Listener {
    ENGINE_TYPE(AdCalls, engine::Script)
public:
    enum class AdSizes { Banner = 0, SmartBanner = 1 };
    using AdPosition = engine::MobileAdsService::AdPosition;

    static constexpr const char* kCashKey = "Cash";
    static constexpr int kCashPerVideo = 1000;

    AdCalls() = default;

    // The live instance, or null.
    static AdCalls* instance();

    // Component settings (set in the scene; no defaults in code).
    std::string MobileAds_Interstitial_Android;
    std::string MobileAds_Banner_Android1;
    std::string MobileAds_Banner_Android2;
    std::string MobileAds_SmartBanner_Android3;
    std::string MobileAds_Rewarded_Android;
    std::string MobileAds_Native_Android;
    std::string MobileAds_Interstitial_IOS;
    std::string MobileAds_Banner_IOS;
    std::string MobileAds_Rewarded_IOS;
    std::string MobileAds_Native_IOS;
    std::string PlacementIdIOS;
    std::string PlacementIdAndroid;
    AdSizes _bannerType = AdSizes::Banner;
    AdPosition _bannerPosition1 = AdPosition::Bottom;
    AdPosition _bannerPosition2 = AdPosition::Bottom;
    AdPosition _SmartbannerPosition = AdPosition::Bottom;
    bool TestAds = false;
    bool TwoBanners = false;  // not read
    // The object whose texture widget shows a native advertisement's icon.
    engine::Ref<engine::GameObject> RawImg;

    // The video service's rewarded placement.
    std::string myPlacementId = "rewardedVideo";

    // ---- Requests -------------------------------------------------------------
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestNativeAd();
    void RequestBanner1();
    void RequestSmartBanner1();
    void RequestBanner2();
    void RequestSmartBanner();

    // ---- Shows ------------------------------------------------------------------
    void showBanner();
    void RemoveBanner();
    // The interstitial if loaded; otherwise nothing.
    void CallMobileAds();
    // The interstitial if loaded; otherwise a new interstitial is requested
    // and the video service's default placement shown if ready.
    void MobileAds_Placement();
    // The video service's default placement if ready; otherwise the
    // interstitial if loaded; otherwise a new interstitial is requested.
    void Placement_MobileAds();
    // The video service's default placement if ready.
    void PlacementInterstitial();
    // The rewarded advertisement if loaded; otherwise a new one is loaded and
    // the placement "rewardedVideo" shown if ready.
    void RewardVideo();

    // ---- Video service listener ---------------------------------------------------
    void OnPlacementAdsReady(const std::string& placementId) override;
    void OnPlacementAdsDidError(const std::string& message) override;
    void OnPlacementAdsDidStart(const std::string& placementId) override;
    void OnPlacementAdsDidFinish(const std::string& placementId,
                                 engine::VideoAdsService::ShowResult showResult) override;

    // ---- Runtime state ------------------------------------------------------------
    const std::shared_ptr<engine::MobileAdsService::InterstitialAd>& GetInterstitial() const { return mInterstitial; }
    const std::shared_ptr<engine::MobileAdsService::RewardedAd>& GetRewardedAd() const { return mRewardedAd; }
    const std::shared_ptr<engine::MobileAdsService::BannerView>& GetBannerView() const { return mBannerView; }
    // The last loaded native advertisement.
    std::shared_ptr<engine::MobileAdsService::UnifiedNativeAd> nativeAd;
    // Set when a native advertisement arrived and its icon is not yet applied.
    bool unifiedNativeAdLoaded = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void AddCash();
    void ReplaceBanner(const std::string& adUnitId, engine::MobileAdsService::AdSize size, AdPosition position);
    void HandleInterstitialFailedToLoad(const std::string& error);
    void HandleInterstitialClosed();
    void HandleRewardedFailedToLoad(const std::string& error);
    void HandleUserEarnedReward(const engine::MobileAdsService::Reward& reward);
    void HandleRewardedClosed();
    void HandleUnifiedNativeAdLoaded(const std::shared_ptr<engine::MobileAdsService::UnifiedNativeAd>& ad);

    static inline engine::Ref<AdCalls> s_instance;

    std::shared_ptr<engine::MobileAdsService::InterstitialAd> mInterstitial;
    std::shared_ptr<engine::MobileAdsService::RewardedAd> mRewardedAd;
    std::shared_ptr<engine::MobileAdsService::BannerView> mBannerView;
    std::shared_ptr<engine::MobileAdsService::NativeAdLoader> mNativeAdLoader;
    bool mListening = false;
};

}  // namespace NORVA
