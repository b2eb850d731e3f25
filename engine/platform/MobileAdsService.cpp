/*
 * Simulates an advertisement service whose loads and shows end as a per-kind script says.
 * BeginLoad and BeginShow copy the script's values into the advertisement, arm a countdown and put
 * the advertisement in a shared tracked list; the after-update hook then ticks each tracked one,
 * which fires its events when a countdown runs out. Event handlers may load or show again at once,
 * so state is settled before an event fires, and work armed during a hook waits for the next one.
 * Advertisements must be held by a std::shared_ptr, since the list shares ownership while work is
 * pending.
 */
#include "engine/platform/MobileAdsService.h"

#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"

namespace engine {

namespace {

constexpr size_t kKinds = 4;

struct ServiceState {
    std::array<MobileAdsService::Script, kKinds> scripts{};
    std::array<int, kKinds> loads{};
    std::array<int, kKinds> shows{};
    bool initialized = false;
    int initializeCount = 0;
    std::vector<std::function<void()>> initCallbacks;
    // Advertisements with a load or a close pending (kept alive meanwhile).
    std::vector<std::shared_ptr<MobileAdsService::AdBase>> tracked;
    // The batch the hook is ticking, apart from tracked so that handlers can add to tracked
    // meanwhile.
    std::vector<std::shared_ptr<MobileAdsService::AdBase>> scratch;
    // Serial of the hook run in progress or last run; work armed during run
    // N is first counted by run N + 1.
    uint64_t hookSerial = 0;
};

ServiceState& State() {
    static ServiceState s_state;
    return s_state;
}

// A value outside the known kinds uses slot 0 instead of reading past the arrays.
size_t IndexOf(MobileAdsService::AdKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kKinds ? i : 0;
}

}  // namespace

// ---- Service ----------------------------------------------------------------

void MobileAdsService::SetScript(AdKind kind, const Script& script) { State().scripts[IndexOf(kind)] = script; }

void MobileAdsService::SetScript(const Script& script) { State().scripts.fill(script); }

const MobileAdsService::Script& MobileAdsService::GetScript(AdKind kind) { return State().scripts[IndexOf(kind)]; }

void MobileAdsService::Initialize(std::function<void()> onComplete) {
    EnsureInstalled();
    ServiceState& s = State();
    // IsInitialized is true at once, but the callback waits for the next hook.
    s.initialized = true;
    ++s.initializeCount;
    if (onComplete) s.initCallbacks.push_back(std::move(onComplete));
}

bool MobileAdsService::IsInitialized() { return State().initialized; }

int MobileAdsService::InitializeCount() { return State().initializeCount; }

void MobileAdsService::CloseShownAds() {
    // A snapshot: the close handlers may start new advertisements.
    std::vector<std::shared_ptr<AdBase>> open;
    for (const auto& ad : State().tracked)
        if (ad->mOpen && ad->mCloseCountdown < 0) open.push_back(ad);
    for (const auto& ad : open)
        if (ad->mOpen) ad->Close();
}

int MobileAdsService::LoadCount(AdKind kind) { return State().loads[IndexOf(kind)]; }

int MobileAdsService::ShowCount(AdKind kind) { return State().shows[IndexOf(kind)]; }

std::string MobileAdsService::TestAdUnitId(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "mobileads-test/interstitial";
        case AdKind::Banner: return "mobileads-test/banner";
        case AdKind::Rewarded: return "mobileads-test/rewarded";
        case AdKind::Native: return "mobileads-test/native";
    }
    return "mobileads-test/interstitial";
}

void MobileAdsService::Reset() {
    ServiceState& s = State();
    for (const auto& ad : s.tracked) {
        // Track refuses an advertisement whose flag is set, so one that outlives the reset could
        // never be tracked again if the flag stayed.
        ad->mTracked = false;
        ad->mLoadCountdown = -1;
        ad->mCloseCountdown = -1;
    }
    s.tracked.clear();
    s.scratch.clear();
    s.initCallbacks.clear();
    s.scripts.fill(Script{});
    s.loads.fill(0);
    s.shows.fill(0);
    s.initialized = false;
    s.initializeCount = 0;
}

void MobileAdsService::Track(const std::shared_ptr<AdBase>& ad) {
    if (!ad || ad->mTracked) return;
    ad->mTracked = true;
    State().tracked.push_back(ad);
}

void MobileAdsService::EnsureInstalled() {
    static bool s_installed = false;
    // A second hook would run every countdown twice per frame.
    if (s_installed) return;
    s_installed = true;
    Player::AddHook(FramePhase::AfterUpdate, [] { AfterUpdate(); });
    Player::AddResetHandler([] { Reset(); });
}

void MobileAdsService::AfterUpdate() {
    ServiceState& s = State();
    ++s.hookSerial;
    if (!s.initCallbacks.empty()) {
        std::vector<std::function<void()>> callbacks;
        // Swapped out so that a callback which calls Initialize again queues for the next hook
        // instead of growing the list being walked.
        callbacks.swap(s.initCallbacks);
        for (auto& cb : callbacks) cb();
    }
    if (s.tracked.empty()) return;
    s.scratch.swap(s.tracked);
    // Cleared before any handler runs, so a load started in one puts its advertisement into the
    // new tracked list; the flag then stops the Track after Tick from adding it twice.
    for (const auto& ad : s.scratch) ad->mTracked = false;
    // Goes by index and rereads the size because a handler may call Reset, which empties scratch.
    for (size_t i = 0; i < s.scratch.size(); ++i) {
        std::shared_ptr<AdBase> ad = s.scratch[i];  // alive while its handlers run
        if (ad->Tick()) Track(ad);
    }
    s.scratch.clear();
}

// ---- Advertisement base --------------------------------------------------------

bool MobileAdsService::AdBase::BeginLoad() {
    std::shared_ptr<AdBase> self = weak_from_this().lock();
    if (!self) {
        Debug::LogError("MobileAdsService: an advertisement must be held by a std::shared_ptr to load");
        return false;
    }
    EnsureInstalled();
    ServiceState& s = State();
    const Script& script = s.scripts[IndexOf(mKind)];
    // Counts attempts, including those that will end without a fill.
    ++s.loads[IndexOf(mKind)];
    // A new load gives up the advertisement loaded before; if one is still pending, its countdown
    // starts over.
    mLoaded = false;
    mLoadFills = script.fill && !mAdUnitId.empty();
    mLoadCountdown = script.loadFrames > 0 ? script.loadFrames : 0;
    mLoadArmedAt = s.hookSerial;
    Track(self);
    return true;
}

bool MobileAdsService::AdBase::BeginShow() {
    if (!mLoaded || mOpen) return false;
    std::shared_ptr<AdBase> self = weak_from_this().lock();
    if (!self) return false;
    EnsureInstalled();
    ServiceState& s = State();
    const Script& script = s.scripts[IndexOf(mKind)];
    // Cleared before ShowFailed, so its handler can start the next load without that being undone
    // here. A failed show uses up the advertisement but is not counted.
    mLoaded = false;  // an advertisement is shown once
    if (script.outcome == ShowOutcome::Failed) {
        ShowFailed("the advertisement could not be shown");
        return false;
    }
    ++s.shows[IndexOf(mKind)];
    mOpen = true;
    mOutcome = script.outcome;
    // At -1 it stays open until CloseShownAds or Cancel; at 0 it closes on the next hook.
    mCloseCountdown = script.closeFrames >= 0 ? script.closeFrames : -1;
    mCloseArmedAt = s.hookSerial;
    Track(self);
    return true;
}

void MobileAdsService::AdBase::FinishLoad(bool filled, const std::string& error) {
    // Set before the event so that a handler can show the advertisement straight away.
    mLoaded = filled;
    if (filled) OnAdLoaded.Invoke();
    else OnAdFailedToLoad.Invoke(error);
}

// Fires no event. The advertisement may stay in the tracked list until the next hook, where Tick
// returns false and it is dropped.
void MobileAdsService::AdBase::Cancel() {
    mLoadCountdown = -1;
    mCloseCountdown = -1;
    mLoaded = false;
    mOpen = false;
}

// With loadFrames 2 armed at serial 10, hooks 11 and 12 count down and hook 13 finishes the load.
// The result tells whether to keep tracking: an open advertisement without a countdown stays
// listed so that CloseShownAds can find it.
bool MobileAdsService::AdBase::Tick() {
    const uint64_t now = State().hookSerial;
    if (mLoadCountdown >= 0 && mLoadArmedAt < now) {
        if (mLoadCountdown == 0) {
            // Disarmed before FinishLoad, or a load begun by its handler would be wiped out.
            mLoadCountdown = -1;
            FinishLoad(mLoadFills, mAdUnitId.empty() ? "invalid ad unit id" : "no fill");
        } else {
            --mLoadCountdown;
        }
    }
    // If the load handler has just shown the advertisement, its serial equals now, so even a
    // closeFrames of 0 waits for the next hook.
    if (mOpen && mCloseCountdown >= 0 && mCloseArmedAt < now) {
        if (mCloseCountdown == 0) Close();
        else --mCloseCountdown;
    }
    return mLoadCountdown >= 0 || mOpen;
}

void MobileAdsService::AdBase::Close() {
    // Marked closed first, because LoadAd does nothing while open and close handlers may want to
    // load the next one.
    mOpen = false;
    mCloseCountdown = -1;
    FinishClose(mOutcome);
}

// ---- Interstitial -----------------------------------------------------------------

void MobileAdsService::InterstitialAd::LoadAd(const AdRequest& /*request*/) {
    if (mOpen) return;
    BeginLoad();
}

void MobileAdsService::InterstitialAd::Show() {
    if (BeginShow()) OnAdOpening.Invoke();
}

void MobileAdsService::InterstitialAd::Destroy() { Cancel(); }

void MobileAdsService::InterstitialAd::FinishClose(ShowOutcome /*outcome*/) { OnAdClosed.Invoke(); }

void MobileAdsService::InterstitialAd::ShowFailed(const std::string& error) { OnAdFailedToShow.Invoke(error); }

// ---- Rewarded ---------------------------------------------------------------------

void MobileAdsService::RewardedAd::LoadAd(const AdRequest& /*request*/) {
    if (mOpen) return;
    BeginLoad();
}

void MobileAdsService::RewardedAd::Show() {
    if (BeginShow()) OnAdOpening.Invoke();
}

void MobileAdsService::RewardedAd::FinishClose(ShowOutcome outcome) {
    // The reward comes before the closed event, and only for a Completed outcome.
    if (outcome == ShowOutcome::Completed) OnUserEarnedReward.Invoke(Reward{"Reward", 1.0});
    OnAdClosed.Invoke();
}

void MobileAdsService::RewardedAd::ShowFailed(const std::string& error) { OnAdFailedToShow.Invoke(error); }

// ---- Banner -----------------------------------------------------------------------

void MobileAdsService::BannerView::LoadAd(const AdRequest& /*request*/) {
    if (mDestroyed) return;
    BeginLoad();
}

void MobileAdsService::BannerView::Show() { mHidden = false; }

void MobileAdsService::BannerView::Hide() { mHidden = true; }

// Final: later calls to LoadAd are ignored.
void MobileAdsService::BannerView::Destroy() {
    Cancel();
    mDestroyed = true;
}

// ---- Native -----------------------------------------------------------------------

bool MobileAdsService::UnifiedNativeAd::RegisterIconImageGameObject(GameObject* go) {
    if (!go) return false;
    mIconView = Ref<GameObject>(go);
    return true;
}

void MobileAdsService::NativeAdLoader::LoadAd(const AdRequest& /*request*/) { BeginLoad(); }

// Success hands over a new advertisement with a generated icon. The loader keeps no pointer to it,
// so a handler must hold it to keep it alive.
void MobileAdsService::NativeAdLoader::FinishLoad(bool filled, const std::string& error) {
    if (!filled) {
        OnAdFailedToLoad.Invoke(error);
        return;
    }
    auto icon = std::make_shared<Texture2D>(64, 64);
    icon->SetName("NativeAdIcon");
    icon->Fill(Color(0.9f, 0.6f, 0.2f, 1.0f));
    auto ad = std::make_shared<UnifiedNativeAd>(std::move(icon));
    OnUnifiedNativeAdLoaded.Invoke(ad);
}

}  // namespace engine
