/*
 * Drives AdCalls, the facade, the native icon and the reward button against two scripted
 * advertising services, and checks shows, loads, payments and log lines. A typical test sets the
 * script, adds the components, steps a frame so that the start-up requests are made and finish,
 * and then calls a show operation. Loads and timed closes advance only with stepped frames, so
 * many checks sit just before and just after a Step. The table tests that add components reset the
 * engine for each row, because the singletons and the service counters would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "AdsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/platform/VideoAdsService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UITexture.h"
#include "framework/ads/AdCalls.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/ads/NativeAd.h"
#include "framework/QDUtils.h"
#include "framework/ads/Rewarded.h"
#include "framework/ads/TolvaneAdsManager.h"

using engine::GameObject;
using engine::MobileAdsService;
using engine::VideoAdsService;
using NORVA::AdCalls;
using NORVA::TolvaneAdsManager;
using Kind = MobileAdsService::AdKind;
using Outcome = MobileAdsService::ShowOutcome;
namespace fs = std::filesystem;

namespace {

class AdsServicesTest : public adstest::AdsTest {};

// The stand-in completes a load loadFrames hooks after the first hook that
// follows the call, and a failed load reports "no fill".
TEST_F(AdsServicesTest, StandInLoadsAfterScriptedFrames) {
    // framesUntilDone is loadFrames + 1: with loadFrames 2 the advertisement is still loading
    // after two steps and done after the third. An empty unit id fails on the same schedule, even
    // though the script would fill it.
    struct Case {
        bool fill;
        int loadFrames;
        std::string unit;
        int framesUntilDone;
        bool loaded;
        std::string error;
    };
    const std::vector<Case> cases = {
        {true, 0, "u", 1, true, ""},
        {true, 2, "u", 3, true, ""},
        {false, 1, "u", 2, false, "no fill"},
        {true, 0, "", 1, false, "invalid ad unit id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadFrames);
        MobileAdsService::SetScript(Kind::Interstitial, {c.fill, c.loadFrames, Outcome::Completed, 0});
        // Held by a shared_ptr because LoadAd refuses otherwise, as the end of this test shows.
        auto ad = std::make_shared<MobileAdsService::InterstitialAd>(c.unit);
        int loaded = 0;
        std::string error;
        ad->OnAdLoaded.Add([&] { ++loaded; });
        ad->OnAdFailedToLoad.Add([&](const std::string& e) { error = e; });
        ad->LoadAd({});
        // For the one-frame rows this is Step(0), so the next check sees the state straight after
        // LoadAd: already loading, with nothing reported yet.
        Step(c.framesUntilDone - 1);
        EXPECT_TRUE(ad->IsLoading());
        Step();
        EXPECT_FALSE(ad->IsLoading());
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
        EXPECT_EQ(loaded, c.loaded ? 1 : 0);
        // In the filled rows the failure handler must not run, which leaves the string as empty as
        // it began.
        EXPECT_EQ(error, c.error);
    }
    // An advertisement not held by a shared_ptr refuses to load.
    MobileAdsService::InterstitialAd onStack("u");
    // The refusal leaves the advertisement idle and logs one error instead of throwing.
    onStack.LoadAd({});
    EXPECT_FALSE(onStack.IsLoading());
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "std::shared_ptr"), 1);
}

// Every show entry point, with each service filled or empty: what is shown
// and whether a new interstitial or rewarded advertisement is requested.
TEST_F(AdsServicesTest, ShowOperationsFallBackBetweenServices) {
    enum class Op { FacadeInterstitial, PlacementMobileAds, PlacementInterstitial, CallMobileAds, FacadeRewarded };
    // The show columns are totals for the row; the two load columns count only requests made by
    // the operation itself, not those made at start-up.
    struct Case {
        const char* name;
        Op op;
        bool mobileFill;
        bool videoFill;
        int interstitialShows, rewardedShows, defaultPlacementShows, rewardedPlacementShows;
        int newInterstitialLoads, newRewardedLoads;
    };
    // Traced for "no interstitial: video": the start-up interstitial gets no fill, so the facade
    // shows the default video placement once and also asks for a new interstitial, giving 0, 0, 1,
    // 0 shows and 1, 0 loads. CallMobileAds in the same state neither falls back nor asks again,
    // so its row is all zeros.
    const std::vector<Case> cases = {
        {"interstitial loaded", Op::FacadeInterstitial, true, true, 1, 0, 0, 0, 0, 0},
        {"no interstitial: video", Op::FacadeInterstitial, false, true, 0, 0, 1, 0, 1, 0},
        {"nothing ready", Op::FacadeInterstitial, false, false, 0, 0, 0, 0, 1, 0},
        {"video first", Op::PlacementMobileAds, true, true, 0, 0, 1, 0, 0, 0},
        {"then interstitial", Op::PlacementMobileAds, true, false, 1, 0, 0, 0, 0, 0},
        {"then a new request", Op::PlacementMobileAds, false, false, 0, 0, 0, 0, 1, 0},
        {"video only", Op::PlacementInterstitial, true, true, 0, 0, 1, 0, 0, 0},
        {"video only, none", Op::PlacementInterstitial, true, false, 0, 0, 0, 0, 0, 0},
        {"interstitial only", Op::CallMobileAds, true, true, 1, 0, 0, 0, 0, 0},
        {"interstitial only, none", Op::CallMobileAds, false, true, 0, 0, 0, 0, 0, 0},
        {"rewarded loaded", Op::FacadeRewarded, true, true, 0, 1, 0, 0, 0, 0},
        {"no rewarded: rewarded placement", Op::FacadeRewarded, false, true, 0, 0, 0, 1, 0, 1},
        {"no rewarded, no video", Op::FacadeRewarded, false, false, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The show counts below are compared as absolute numbers, so they have to start from zero
        // in each row. Preferences, data folder and scripts are set up again after the reset and
        // before any component exists.
        engine::Player::ResetAll();
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        // Scripts come before the components because the start-up requests already depend on them.
        // The close delay of -1 keeps a shown advertisement open, so no reload after a close can
        // enter the load counts.
        MobileAdsService::SetScript({c.mobileFill, 0, Outcome::Completed, -1});
        VideoAdsService::SetScript({c.videoFill, 0, VideoAdsService::ShowResult::Finished, -1});
        // The rewarded placement is scripted by its own name, with the same fill as the video
        // script above.
        VideoAdsService::SetScript("rewardedVideo", {c.videoFill, 0, VideoAdsService::ShowResult::Finished, -1});
        AdCalls* ads = AddAdCalls();
        AddFacade();
        // One frame is enough: with zero load frames the start-up requests are made and settled
        // within it.
        Step();
        ASSERT_EQ(AdCalls::instance(), ads);
        ASSERT_NE(TolvaneAdsManager::instance(), nullptr);
        // Start-up has already requested advertisements, so the counts are taken here and
        // subtracted below.
        const int interstitialLoads = MobileAdsService::LoadCount(Kind::Interstitial);
        const int rewardedLoads = MobileAdsService::LoadCount(Kind::Rewarded);
        switch (c.op) {
            case Op::FacadeInterstitial: TolvaneAdsManager::showInterstitialAdTolvane(); break;
            case Op::PlacementMobileAds: ads->Placement_MobileAds(); break;
            case Op::PlacementInterstitial: ads->PlacementInterstitial(); break;
            case Op::CallMobileAds: ads->CallMobileAds(); break;
            case Op::FacadeRewarded: TolvaneAdsManager::showRewardedVideoAdTolvane(); break;
        }
        EXPECT_EQ(MobileAdsService::ShowCount(Kind::Interstitial), c.interstitialShows);
        EXPECT_EQ(MobileAdsService::ShowCount(Kind::Rewarded), c.rewardedShows);
        EXPECT_EQ(VideoAdsService::ShowCount(VideoAdsService::kDefaultPlacement), c.defaultPlacementShows);
        EXPECT_EQ(VideoAdsService::ShowCount("rewardedVideo"), c.rewardedPlacementShows);
        // No frame runs between the operation and this check, so what is counted is the request,
        // not its completion.
        EXPECT_EQ(MobileAdsService::LoadCount(Kind::Interstitial) - interstitialLoads, c.newInterstitialLoads);
        EXPECT_EQ(MobileAdsService::LoadCount(Kind::Rewarded) - rewardedLoads, c.newRewardedLoads);
    }
}

// A closed interstitial or rewarded advertisement is replaced by a new load;
// only a rewarded one watched to the end pays 1000 "Cash", never coins.
TEST_F(AdsServicesTest, ClosedAdvertisementsReloadAndRewardCash) {
    // closeFrames is how many frames the shown advertisement stays open before the frame that
    // closes it.
    struct Case {
        Kind kind;
        Outcome outcome;
        int closeFrames;
        int cash;
    };
    const std::vector<Case> cases = {
        {Kind::Interstitial, Outcome::Completed, 0, 0}, {Kind::Interstitial, Outcome::Skipped, 2, 0},
        {Kind::Rewarded, Outcome::Completed, 0, 1000},  {Kind::Rewarded, Outcome::Completed, 3, 1000},
        {Kind::Rewarded, Outcome::Skipped, 1, 0},
    };
    for (const Case& c : cases) {
        // Kind and close delay together give each row its own number in a failure message.
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.closeFrames);
        engine::Player::ResetAll();
        engine::PlayerPrefs::OpenInMemory();
        MobileAdsService::SetScript({true, 0, c.outcome, c.closeFrames});
        AdCalls* ads = AddAdCalls();
        Step();
        const int coins = NORVA::GameProgressData::Instance()->GetCoins();
        const bool interstitial = c.kind == Kind::Interstitial;
        // The two kinds have different types, so only their addresses are kept. They are compared
        // later to prove that the component holds a new object, not the old one loaded again.
        const void* before = interstitial ? static_cast<const void*>(ads->GetInterstitial().get())
                                          : static_cast<const void*>(ads->GetRewardedAd().get());
        const int loads = MobileAdsService::LoadCount(c.kind);
        if (interstitial) ads->CallMobileAds();
        else ads->RewardVideo();
        ASSERT_EQ(MobileAdsService::ShowCount(c.kind), 1);
        // With a close delay of 3 the advertisement is still open after three frames and closes in
        // the fourth. With 0 this steps no frame, and the single step below closes it.
        Step(c.closeFrames);
        EXPECT_EQ(MobileAdsService::LoadCount(c.kind), loads) << "still open";
        Step();
        EXPECT_EQ(MobileAdsService::LoadCount(c.kind), loads + 1);
        const void* after = interstitial ? static_cast<const void*>(ads->GetInterstitial().get())
                                         : static_cast<const void*>(ads->GetRewardedAd().get());
        EXPECT_NE(after, before);
        // The replacement was requested in the closing frame; one more frame lets it finish
        // loading, so the component is ready for another show.
        Step();
        EXPECT_TRUE(interstitial ? ads->GetInterstitial()->IsLoaded() : ads->GetRewardedAd()->IsLoaded());
        EXPECT_EQ(Cash(), c.cash);
        // Coins are a separate balance from the "Cash" preference and must stay as they were
        // before the show.
        EXPECT_EQ(NORVA::GameProgressData::Instance()->GetCoins(), coins);
    }
}

// An advertisement scripted to stay open closes only through CloseShownAds.
TEST_F(AdsServicesTest, OpenAdvertisementWaitsForScriptedClose) {
    MobileAdsService::SetScript({true, 0, Outcome::Completed, -1});
    AdCalls* ads = AddAdCalls();
    Step();
    ads->RewardVideo();
    // Five frames are well past any load, so an advertisement that closed by itself would already
    // have paid.
    Step(5);
    EXPECT_TRUE(ads->GetRewardedAd()->IsShowing());
    EXPECT_EQ(Cash(), 0);
    // The close takes effect inside this call: the payment and the new request are checked without
    // another frame. The two loads are the one from start-up and the replacement.
    MobileAdsService::CloseShownAds();
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(MobileAdsService::LoadCount(Kind::Rewarded), 2);
}

// With no rewarded advertisement loaded, RewardVideo falls back to the "rewardedVideo" placement,
// and the result reported at its end decides the outcome: Finished pays 1000, Skipped pays
// nothing, Failed pays nothing and logs a warning.
TEST_F(AdsServicesTest, VideoServiceResultsPayCashOrWarn) {
    struct Case {
        VideoAdsService::ShowResult result;
        int cash;
        int warnings;
    };
    const std::vector<Case> cases = {
        {VideoAdsService::ShowResult::Finished, 1000, 0},
        {VideoAdsService::ShowResult::Skipped, 0, 0},
        {VideoAdsService::ShowResult::Failed, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        engine::Player::ResetAll();
        engine::PlayerPrefs::OpenInMemory();
        // Without fill here RewardVideo would show the mobile advertisement and the video service
        // would not be reached.
        MobileAdsService::SetScript({false, 0, Outcome::Completed, 0});
        VideoAdsService::SetScript("rewardedVideo", {true, 1, c.result, 2});
        AdCalls* ads = AddAdCalls();
        // The video script uses one load frame, so the placement is ready after two frames, not
        // after one.
        Step(2);
        ads->RewardVideo();
        ASSERT_EQ(VideoAdsService::ShowCount("rewardedVideo"), 1);
        // The close delay is 2: nothing is paid in these two frames, and the result arrives in the
        // third.
        Step(2);
        EXPECT_EQ(Cash(), 0);
        Step();
        EXPECT_EQ(Cash(), c.cash);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "The ad did not finish due to an error."),
                  c.warnings);
    }
}

// A second AdCalls (or facade) in a later scene destroys its own object and
// starts nothing again.
TEST_F(AdsServicesTest, SecondAdsComponentDestroysItsOwnObject) {
    AdCalls* first = AddAdCalls("Ads");
    TolvaneAdsManager* facade = AddFacade("Facade");
    Step();
    ASSERT_EQ(AdCalls::instance(), first);
    EXPECT_EQ(MobileAdsService::InitializeCount(), 1);
    EXPECT_EQ(VideoAdsService::InitializeCount(), 1);
    EXPECT_EQ(VideoAdsService::GameId(), "game-7");
    EXPECT_FALSE(VideoAdsService::IsTestMode());
    // Start-up of the first component has made its request by now, so any rise after this point
    // would come from the duplicate.
    const int interstitialLoads = MobileAdsService::LoadCount(Kind::Interstitial);

    AddAdCalls("Ads2");
    AddFacade("Facade2");
    // Gives the duplicates frames in which to start and be removed; the checks then look for their
    // objects by name.
    Step(2);
    EXPECT_EQ(GameObject::Find("Ads2"), nullptr);
    EXPECT_EQ(GameObject::Find("Facade2"), nullptr);
    EXPECT_EQ(AdCalls::instance(), first);
    EXPECT_EQ(TolvaneAdsManager::instance(), facade);
    EXPECT_NE(GameObject::Find("Ads"), nullptr);
    EXPECT_EQ(MobileAdsService::InitializeCount(), 1);
    EXPECT_EQ(VideoAdsService::InitializeCount(), 1);
    EXPECT_EQ(MobileAdsService::LoadCount(Kind::Interstitial), interstitialLoads);
}

// The facade's keys come from the settings file; without usable keys it
// logs, stays unavailable and every advertising call does nothing.
TEST_F(AdsServicesTest, MissingOrIncompleteSettingsLeaveAdsUnavailable) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("ads_settings_" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::optional<std::string> file;
    };
    // A missing file, an empty key, a key of the wrong JSON type and unreadable text must all end
    // in the same unavailable state. None of the rows supplies a banner id either, which the
    // banner check at the end relies on.
    const std::vector<Case> cases = {
        {"no file", std::nullopt},
        {"empty app key", R"({"MediationAppKey": "", "MobileAdsAppId": "x", "BannerAdUnitId": ""})"},
        {"wrong kind", R"({"MediationAppKey": 7, "MobileAdsAppId": "x"})"},
        {"not json", "{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Player::ResetAll();
        engine::PlayerPrefs::OpenInMemory();
        // Clears the previous row's settings file; the folder is then made again even for the row
        // that writes no file.
        fs::remove_all(dir);
        fs::create_directories(dir / "resources");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the settings are read.
        if (c.file) std::ofstream(dir / "resources" / "AdSettings.json") << *c.file;
        engine::Application::SetDataFolder(dir);
        // With the bridge started a banner request would normally be sent, so the zero count below
        // can only come from the missing banner id.
        NORVA::QDUtils::s_started = true;
        // The recorder belongs to the fixture and outlives the engine reset, so its list is
        // emptied by hand.
        mHost.calls.clear();

        AdCalls* ads = AddAdCalls();
        TolvaneAdsManager* facade = AddFacade();
        Step();
        EXPECT_FALSE(facade->IsAvailable());
        EXPECT_EQ(TolvaneAdsManager::instance(), nullptr);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, TolvaneAdsManager::kMissingKeysMessage), 1);
        // The app id is still readable when only the app key is empty, but the row with a key of
        // the wrong type yields no app id at all. Wrapping one side in std::string compares the
        // text, not the pointers.
        EXPECT_EQ(TolvaneAdsManager::getMobileAdsAppId(), c.name == std::string("empty app key") ? "x" : "");
        // Proves that an advertisement was ready, so the zero shows below are due to the
        // unavailable facade and not to missing fill.
        ASSERT_TRUE(ads->GetRewardedAd()->IsLoaded());
        TolvaneAdsManager::showRewardedVideoAdTolvane();
        TolvaneAdsManager::showInterstitialAdTolvane();
        EXPECT_EQ(MobileAdsService::ShowCount(Kind::Rewarded), 0);
        EXPECT_EQ(MobileAdsService::ShowCount(Kind::Interstitial), 0);
        // The banner request needs the banner id of the same settings.
        NORVA::Common::ShowAds(NORVA::Common::AdsPosition::Bottom);
        EXPECT_EQ(mHost.Count(NORVA::QDUtils::_ACTION_VOID_SHOW_ADS), 0);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "Common.ShowAds"), 1);
    }
    // The error_code form keeps a failed clean-up from throwing and failing the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// No frame is stepped here: the instance and its keys must be available as soon as the component
// has been added.
TEST_F(AdsServicesTest, ShippedSettingsHoldTheBuildKeys) {
    AddFacade();
    EXPECT_NE(TolvaneAdsManager::instance(), nullptr);
    EXPECT_EQ(TolvaneAdsManager::mediationAppKey(), "7ab3e09c");
    const std::string appId = TolvaneAdsManager::getMobileAdsAppId();
    EXPECT_NE(appId.find("5732081467390258~3186074529"), std::string::npos) << appId;
}

// The icon passes between components in two stages: the load hook stores the advertisement in
// AdCalls and raises unifiedNativeAdLoaded, then the next update puts the texture on the widget
// and lowers the flag.
TEST_F(AdsServicesTest, NativeAdIconReachesTheTextureWidget) {
    AddAdCalls();
    GameObject* icon = GameObject::Create("Icon");
    auto* raw = icon->AddComponent<engine::UITexture>();
    // A dim, half-transparent start colour, so that the later check for white shows the tint was
    // really reset.
    raw->SetColor(engine::Color(0.2f, 0.2f, 0.2f, 0.5f));
    auto* native = icon->AddComponent<NORVA::NativeAd>();
    Step();  // starts: the native request is made and loads in the hook
    EXPECT_EQ(native->_ads.Get(), AdCalls::instance());
    EXPECT_EQ(AdCalls::instance()->RawImg.Get(), icon);
    EXPECT_EQ(engine::Debug::CountContaining("Unified native ad loaded."), 1);
    ASSERT_TRUE(AdCalls::instance()->unifiedNativeAdLoaded);
    Step();  // the next update applies the icon
    const auto& ad = AdCalls::instance()->nativeAd;
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(AdCalls::instance()->unifiedNativeAdLoaded);
    // Compares addresses: the widget must display the advertisement's own texture, not a copy.
    EXPECT_EQ(raw->GetMainTexture(), ad->GetIconTexture().get());
    EXPECT_EQ(raw->GetTextureWidth(), ad->GetIconTexture()->GetWidth());
    EXPECT_EQ(raw->GetColor(), engine::Color::White());
    EXPECT_EQ(ad->GetIconImageGameObject(), icon);
}

// With no AdCalls in the scene the component logs one error at start and makes no native request.
TEST_F(AdsServicesTest, NativeAdWithoutAdCallsLogsAndDoesNothing) {
    GameObject::Create("Icon")->AddComponent<NORVA::NativeAd>();
    Step();
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "no AdCalls"), 1);
    EXPECT_EQ(MobileAdsService::LoadCount(Kind::Native), 0);
}

TEST_F(AdsServicesTest, RewardButtonWritesPreferenceAndPaysCoins) {
    AddAdCalls();
    AddFacade();
    auto* button = GameObject::Create("Reward")->AddComponent<NORVA::Rewarded>();
    Step();
    EXPECT_EQ(NORVA::Rewarded::instance(), button);
    // The methods are called by name, so this also checks that "ad" and "adcall" are registered
    // under exactly these names.
    button->CallMethod("ad", {});
    EXPECT_EQ(engine::PlayerPrefs::GetString("rewardvideo"), "single");
    EXPECT_EQ(MobileAdsService::ShowCount(Kind::Rewarded), 1);
    // Read after "ad" has run, so the difference of 500 below belongs to "adcall" alone.
    const int coins = NORVA::GameProgressData::Instance()->GetCoins();
    button->CallMethod("adcall", {});
    EXPECT_EQ(NORVA::GameProgressData::Instance()->GetCoins(), coins + 500);
}

TEST_F(AdsServicesTest, TestAdsUseTheServiceTestIds) {
    AdCalls* ads = AddAdCalls();
    // Must be set before the first frame, because start-up replaces the ids and then makes its
    // requests with them.
    ads->TestAds = true;
    Step();
    EXPECT_EQ(ads->MobileAds_Interstitial_Android, MobileAdsService::TestAdUnitId(Kind::Interstitial));
    EXPECT_EQ(ads->MobileAds_Interstitial_IOS, MobileAdsService::TestAdUnitId(Kind::Interstitial));
    EXPECT_EQ(ads->MobileAds_Banner_Android1, MobileAdsService::TestAdUnitId(Kind::Banner));
    EXPECT_EQ(ads->MobileAds_Banner_Android2, MobileAdsService::TestAdUnitId(Kind::Banner));
    EXPECT_EQ(ads->MobileAds_Banner_IOS, MobileAdsService::TestAdUnitId(Kind::Banner));
    EXPECT_EQ(ads->MobileAds_Rewarded_IOS, MobileAdsService::TestAdUnitId(Kind::Rewarded));
    EXPECT_EQ(ads->MobileAds_Native_Android, MobileAdsService::TestAdUnitId(Kind::Native));
    // The smart banner id is the exception: it keeps its configured value even with TestAds on.
    EXPECT_EQ(ads->MobileAds_SmartBanner_Android3, "unit/smart3");
    // The interstitial requested at start-up already carries the test id, which shows that the ids
    // are replaced before that request.
    EXPECT_EQ(ads->GetInterstitial()->GetAdUnitId(), MobileAdsService::TestAdUnitId(Kind::Interstitial));
}

// Banner requests replace (and take down) the previous banner; the facade's
// hide destroys it, after which show has nothing to show.
TEST_F(AdsServicesTest, BannersReplaceAndRemove) {
    AdCalls* ads = AddAdCalls();
    // Type and position are read when a banner is requested, so they are set before
    // RequestBanner1.
    ads->_bannerType = AdCalls::AdSizes::SmartBanner;
    ads->_bannerPosition1 = MobileAdsService::AdPosition::Top;
    AddFacade();
    Step();
    ads->RequestBanner1();
    // Kept so that this banner can still be questioned after another has taken its place.
    auto first = ads->GetBannerView();
    EXPECT_EQ(first->GetAdUnitId(), "unit/banner1");
    EXPECT_EQ(first->GetAdSize(), MobileAdsService::AdSize::SmartBanner);
    EXPECT_EQ(first->GetPosition(), MobileAdsService::AdPosition::Top);
    Step();
    EXPECT_TRUE(first->IsVisible());

    ads->_bannerType = AdCalls::AdSizes::Banner;
    ads->RequestBanner2();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(ads->GetBannerView()->GetAdSize(), MobileAdsService::AdSize::Banner);
    // RequestSmartBanner ignores _bannerType: it is still Banner here, yet the new view has the
    // smart size.
    ads->RequestSmartBanner();
    EXPECT_EQ(ads->GetBannerView()->GetAdUnitId(), "unit/smart3");
    EXPECT_EQ(ads->GetBannerView()->GetAdSize(), MobileAdsService::AdSize::SmartBanner);
    Step();
    // Fetched before hiding, because afterwards AdCalls no longer holds a view to ask.
    auto last = ads->GetBannerView();
    TolvaneAdsManager::hideBannerAdTolvane();
    EXPECT_TRUE(last->IsDestroyed());
    EXPECT_EQ(ads->GetBannerView(), nullptr);
    TolvaneAdsManager::showBannerAdTolvane();  // nothing left to show
    EXPECT_FALSE(last->IsVisible());
}

}  // namespace
