/*
 * Connects the scene's advertising settings to the two services and pays out for watched videos.
 * Start claims the single instance, settles the ad unit ids, registers for video events and
 * initialises both services before it requests the first interstitial and rewarded advertisement.
 * From then on the services drive the flow through handlers: a closed advertisement is requested
 * anew, and an earned reward or a finished placement ends in AddCash. A native advertisement takes
 * two steps, as its handler only stores it and sets a flag that the next Update acts on.
 */
#include "framework/ads/AdCalls.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UITexture.h"

namespace NORVA {

using engine::MobileAdsService;
using engine::VideoAdsService;

namespace {

// Indexed by enumeration value: ReadEnum casts the index of the matching name, so the order of
// both name lists has to follow their enumerators.
const char* const kPositionNames[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
const char* const kSizeNames[] = {"Banner", "SmartBanner"};

// An enumeration field given by value or by name; anything else leaves it unchanged.
template <typename E, size_t N>
void ReadEnum(const nlohmann::json& j, const char* const (&names)[N], E& out) {
    // A number is checked against the length of the name list before the cast: with the two size
    // names, 1 becomes SmartBanner, while 2 or -1 leaves the field as it was. A number written as
    // 1.0 is not an integer to the JSON library and is ignored too.
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v >= 0 && v < static_cast<long long>(N)) out = static_cast<E>(v);
        return;
    }
    if (!j.is_string()) return;
    const std::string name = j.get<std::string>();
    // Names match exactly, case included: "Bottom" gives index 1, while "bottom" matches nothing
    // and keeps the old value.
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(i);
            return;
        }
}

}  // namespace

ENGINE_IMPLEMENT_TYPE(AdCalls)

void AdCalls::Reflect(engine::TypeBuilder<AdCalls>& b) {
    // The registered name is a separate string, so renaming a member in code does not rename it
    // for whatever looks it up by name.
    b.Field("MobileAds_Interstitial_Android", &AdCalls::MobileAds_Interstitial_Android);
    b.Field("MobileAds_Banner_Android1", &AdCalls::MobileAds_Banner_Android1);
    b.Field("MobileAds_Banner_Android2", &AdCalls::MobileAds_Banner_Android2);
    b.Field("MobileAds_SmartBanner_Android3", &AdCalls::MobileAds_SmartBanner_Android3);
    b.Field("MobileAds_Rewarded_Android", &AdCalls::MobileAds_Rewarded_Android);
    b.Field("MobileAds_Native_Android", &AdCalls::MobileAds_Native_Android);
    b.Field("MobileAds_Interstitial_IOS", &AdCalls::MobileAds_Interstitial_IOS);
    b.Field("MobileAds_Banner_IOS", &AdCalls::MobileAds_Banner_IOS);
    b.Field("MobileAds_Rewarded_IOS", &AdCalls::MobileAds_Rewarded_IOS);
    b.Field("MobileAds_Native_IOS", &AdCalls::MobileAds_Native_IOS);
    b.Field("PlacementIdIOS", &AdCalls::PlacementIdIOS);
    b.Field("PlacementIdAndroid", &AdCalls::PlacementIdAndroid);
    // The enumerations bring their own reader, so their values may be written as a number or as a
    // name.
    b.Field("_bannerType", &AdCalls::_bannerType,
            [](AdCalls& a, const nlohmann::json& j) { ReadEnum(j, kSizeNames, a._bannerType); });
    b.Field("_bannerPosition1", &AdCalls::_bannerPosition1,
            [](AdCalls& a, const nlohmann::json& j) { ReadEnum(j, kPositionNames, a._bannerPosition1); });
    b.Field("_bannerPosition2", &AdCalls::_bannerPosition2,
            [](AdCalls& a, const nlohmann::json& j) { ReadEnum(j, kPositionNames, a._bannerPosition2); });
    b.Field("_SmartbannerPosition", &AdCalls::_SmartbannerPosition,
            [](AdCalls& a, const nlohmann::json& j) { ReadEnum(j, kPositionNames, a._SmartbannerPosition); });
    b.Field("TestAds", &AdCalls::TestAds);
    b.Field("TwoBanners", &AdCalls::TwoBanners);
    b.Field("RawImg", &AdCalls::RawImg);

    b.Method("RequestInterstitial", &AdCalls::RequestInterstitial);
    b.Method("CreateAndLoadRewardedAd", &AdCalls::CreateAndLoadRewardedAd);
    b.Method("RequestNativeAd", &AdCalls::RequestNativeAd);
    b.Method("RequestBanner1", &AdCalls::RequestBanner1);
    b.Method("RequestSmartBanner1", &AdCalls::RequestSmartBanner1);
    b.Method("RequestBanner2", &AdCalls::RequestBanner2);
    b.Method("RequestSmartBanner", &AdCalls::RequestSmartBanner);
    b.Method("showBanner", &AdCalls::showBanner);
    b.Method("RemoveBanner", &AdCalls::RemoveBanner);
    b.Method("CallMobileAds", &AdCalls::CallMobileAds);
    b.Method("MobileAds_Placement", &AdCalls::MobileAds_Placement);
    b.Method("Placement_MobileAds", &AdCalls::Placement_MobileAds);
    b.Method("PlacementInterstitial", &AdCalls::PlacementInterstitial);
    b.Method("RewardVideo", &AdCalls::RewardVideo);
    b.Copy(&AdCalls::myPlacementId);
}

AdCalls* AdCalls::instance() { return s_instance.Get(); }

void AdCalls::Start() {
    // An empty reference, or one that already points here, passes. The return matters as much as
    // the Destroy: without it the second object would take over s_instance and register another
    // listener.
    if (AdCalls* live = s_instance.Get(); live && live != this) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    s_instance = this;
    engine::Object::DontDestroyOnLoad(GetGameObject());

    // Has to come before the requests below, which read the ids when they build their
    // advertisements. The test ids overwrite the fields, so the scene's values for them are gone
    // from this instance afterwards.
    if (TestAds) {
        using Kind = MobileAdsService::AdKind;
        MobileAds_Interstitial_Android = MobileAds_Interstitial_IOS =
            MobileAdsService::TestAdUnitId(Kind::Interstitial);
        MobileAds_Banner_IOS = MobileAds_Banner_Android1 = MobileAds_Banner_Android2 =
            MobileAdsService::TestAdUnitId(Kind::Banner);
        MobileAds_Native_Android = MobileAds_Native_IOS = MobileAdsService::TestAdUnitId(Kind::Native);
        MobileAds_Rewarded_Android = MobileAds_Rewarded_IOS = MobileAdsService::TestAdUnitId(Kind::Rewarded);
    }

    // Registered before Initialize, so an event raised while the service starts already finds its
    // listener. mListening remembers this for OnDestroy.
    VideoAdsService::AddListener(this);
    mListening = true;
    VideoAdsService::Initialize(PlacementIdAndroid, false);
    MobileAdsService::Initialize({});

    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void AdCalls::Update() {
    if (!unifiedNativeAdLoaded) return;
    // Cleared before the checks, so each arrival gets one attempt: if the view is gone by now, the
    // icon is not tried again until another advertisement loads.
    unifiedNativeAdLoaded = false;
    engine::GameObject* view = RawImg.Get();
    if (!view || !nativeAd) return;
    if (auto* raw = view->GetComponent<engine::UITexture>()) {
        const std::shared_ptr<engine::Texture2D>& icon = nativeAd->GetIconTexture();
        // An advertisement without an icon passes a null texture with a size of 0 by 0.
        raw->SetMainTexture(icon.get(), icon ? icon->GetWidth() : 0, icon ? icon->GetHeight() : 0);
        raw->SetColor(engine::Color::White());
    }
    nativeAd->RegisterIconImageGameObject(view);
}

void AdCalls::OnDestroy() {
    // A second instance turned away by Start never set mListening and is not s_instance, so its
    // destruction leaves the live instance's registration and reference alone.
    if (mListening) {
        VideoAdsService::RemoveListener(this);
        mListening = false;
    }
    if (s_instance.Get() == this) s_instance = engine::Ref<AdCalls>();
}

// ---- Requests ---------------------------------------------------------------------

void AdCalls::RequestInterstitial() {
    // Replaces the held interstitial whatever its state, so a loaded one that was not shown is
    // given up as well.
    mInterstitial = std::make_shared<MobileAdsService::InterstitialAd>(MobileAds_Interstitial_Android);
    mInterstitial->LoadAd(MobileAdsService::AdRequest{});
    mInterstitial->OnAdFailedToLoad.Add(this, &AdCalls::HandleInterstitialFailedToLoad);
    mInterstitial->OnAdClosed.Add(this, &AdCalls::HandleInterstitialClosed);
}

void AdCalls::CreateAndLoadRewardedAd() {
    mRewardedAd = std::make_shared<MobileAdsService::RewardedAd>(MobileAds_Rewarded_Android);
    // The handlers are attached before LoadAd, so an event raised during the load already finds
    // them.
    mRewardedAd->OnAdFailedToLoad.Add(this, &AdCalls::HandleRewardedFailedToLoad);
    mRewardedAd->OnUserEarnedReward.Add(this, &AdCalls::HandleUserEarnedReward);
    mRewardedAd->OnAdClosed.Add(this, &AdCalls::HandleRewardedClosed);
    mRewardedAd->LoadAd(MobileAdsService::AdRequest{});
}

void AdCalls::RequestNativeAd() {
    // Held in a member because a local loader would be released at the end of this method, while
    // the load may still be running.
    mNativeAdLoader = std::make_shared<MobileAdsService::NativeAdLoader>(MobileAds_Native_Android);
    mNativeAdLoader->OnUnifiedNativeAdLoaded.Add(this, &AdCalls::HandleUnifiedNativeAdLoaded);
    mNativeAdLoader->LoadAd(MobileAdsService::AdRequest{});
}

// There is one mBannerView for all the banner requests, so asking for the second banner takes down
// the first.
void AdCalls::ReplaceBanner(const std::string& adUnitId, MobileAdsService::AdSize size, AdPosition position) {
    // The banner being replaced leaves the screen; otherwise it would stay
    // there with nothing left to hide or destroy it.
    if (mBannerView) mBannerView->Destroy();
    mBannerView = std::make_shared<MobileAdsService::BannerView>(adUnitId, size, position);
    mBannerView->LoadAd(MobileAdsService::AdRequest{});
}

void AdCalls::RequestBanner1() {
    // AdSizes and the service's AdSize are separate types, hence the mapping; a value other than
    // SmartBanner gives the plain banner.
    ReplaceBanner(
        MobileAds_Banner_Android1,
        _bannerType == AdSizes::SmartBanner ? MobileAdsService::AdSize::SmartBanner : MobileAdsService::AdSize::Banner,
        _bannerPosition1);
}

// The size still comes from _bannerType, as in RequestBanner1.
void AdCalls::RequestSmartBanner1() { RequestBanner1(); }

void AdCalls::RequestBanner2() {
    ReplaceBanner(
        MobileAds_Banner_Android2,
        _bannerType == AdSizes::SmartBanner ? MobileAdsService::AdSize::SmartBanner : MobileAdsService::AdSize::Banner,
        _bannerPosition2);
}

void AdCalls::RequestSmartBanner() {
    // Uses the smart size whatever _bannerType says, with an id and a position of its own.
    ReplaceBanner(MobileAds_SmartBanner_Android3, MobileAdsService::AdSize::SmartBanner, _SmartbannerPosition);
}

// ---- Shows ----------------------------------------------------------------------------

void AdCalls::showBanner() {
    if (mBannerView) mBannerView->Show();
}

void AdCalls::RemoveBanner() {
    if (!mBannerView) return;
    mBannerView->Destroy();
    // With the reference dropped, a later showBanner does nothing until a new banner is requested.
    mBannerView.reset();
}

void AdCalls::CallMobileAds() {
    if (mInterstitial && mInterstitial->IsLoaded()) mInterstitial->Show();
}

void AdCalls::MobileAds_Placement() {
    if (mInterstitial && mInterstitial->IsLoaded()) {
        mInterstitial->Show();
        return;
    }
    // This request serves a later call, as nothing waits for it; the video placement fills the gap
    // now. It is also the way back after a failed load, which the failure handler does not retry.
    RequestInterstitial();
    if (VideoAdsService::IsReady()) VideoAdsService::Show();
}

void AdCalls::Placement_MobileAds() {
    if (VideoAdsService::IsReady()) {
        VideoAdsService::Show();
    } else if (mInterstitial && mInterstitial->IsLoaded()) {
        mInterstitial->Show();
    } else {
        RequestInterstitial();
    }
}

void AdCalls::PlacementInterstitial() {
    if (VideoAdsService::IsReady()) VideoAdsService::Show();
}

void AdCalls::RewardVideo() {
    if (mRewardedAd && mRewardedAd->IsLoaded()) {
        mRewardedAd->Show();
        return;
    }
    // Prepares the next call and recovers from a failed load; the video placement stands in for
    // this one.
    CreateAndLoadRewardedAd();
    if (VideoAdsService::IsReady(myPlacementId)) VideoAdsService::Show(myPlacementId);
}

// ---- Service events -------------------------------------------------------------------

void AdCalls::AddCash() {
    const int cash = engine::PlayerPrefs::GetInt(kCashKey, 0);
    // The limit is compared by subtraction because adding first could overflow: 500 becomes 1500,
    // while 2147483000 has less than 1000 left and becomes INT_MAX.
    engine::PlayerPrefs::SetInt(kCashKey, cash > INT_MAX - kCashPerVideo ? INT_MAX : cash + kCashPerVideo);
    // Written at once, so the reward is not lost if the process ends before a later save.
    engine::PlayerPrefs::Save();
}

void AdCalls::HandleInterstitialFailedToLoad(const std::string& /*error*/) {}

void AdCalls::HandleInterstitialClosed() { RequestInterstitial(); }

void AdCalls::HandleRewardedFailedToLoad(const std::string& /*error*/) {}

// The amount sent by the service is ignored; a reward is worth kCashPerVideo.
void AdCalls::HandleUserEarnedReward(const MobileAdsService::Reward& /*reward*/) { AddCash(); }

// Closing and earning are separate events, so closing early brings a new advertisement but no
// cash.
void AdCalls::HandleRewardedClosed() { CreateAndLoadRewardedAd(); }

void AdCalls::HandleUnifiedNativeAdLoaded(const std::shared_ptr<MobileAdsService::UnifiedNativeAd>& ad) {
    engine::Debug::Log("Unified native ad loaded.");
    // If two advertisements arrive before the next Update, the later one replaces the earlier and
    // only its icon is applied.
    nativeAd = ad;
    unifiedNativeAdLoaded = true;
}

void AdCalls::OnPlacementAdsReady(const std::string& /*placementId*/) {}

void AdCalls::OnPlacementAdsDidError(const std::string& /*message*/) {}

void AdCalls::OnPlacementAdsDidStart(const std::string& /*placementId*/) {}

void AdCalls::OnPlacementAdsDidFinish(const std::string& /*placementId*/, VideoAdsService::ShowResult showResult) {
    // Only a Finished result pays; a skipped or failed video leaves the cash as it is.
    switch (showResult) {
        case VideoAdsService::ShowResult::Failed:
            engine::Debug::LogWarning("The ad did not finish due to an error.");
            break;
        case VideoAdsService::ShowResult::Finished: AddCash(); break;
        case VideoAdsService::ShowResult::Skipped: break;
    }
}

}  // namespace NORVA
