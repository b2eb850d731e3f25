#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Texture2D;

// The platform's mobile advertising service: interstitial, banner, rewarded
// and native advertisements, each made for an ad unit id, loaded with a
// request and reporting through events. This build has no network: the
// service is a scriptable stand-in whose answers come from SetScript (fill or
// no fill, how many frames a load takes, how a shown advertisement ends and
// when it closes). Loads and closes complete in the engine's after-update
// hook, never inside the call that started them, so a handler may start the
// next load at once. Advertisement objects are held by std::shared_ptr; the
// service keeps each one alive while it has a load or a close pending.
class MobileAdsService {
public:
    enum class AdKind { Interstitial = 0, Banner = 1, Rewarded = 2, Native = 3 };
    enum class AdSize { Banner = 0, SmartBanner = 1 };
    enum class AdPosition {
        Top = 0,
        Bottom = 1,
        TopLeft = 2,
        TopRight = 3,
        BottomLeft = 4,
        BottomRight = 5,
        Center = 6
    };
    // How a shown advertisement ends: watched to the end (a rewarded one
    // earns its reward), closed early, or not shown at all.
    enum class ShowOutcome { Completed = 0, Skipped = 1, Failed = 2 };

    struct AdRequest {};
    struct Reward {
        std::string type;
        double amount = 0.0;
    };

    // The stand-in's answers for one kind of advertisement.
    struct Script {
        bool fill = true;    // loads succeed (false: "no fill")
        int loadFrames = 0;  // after-update hooks that pass before a load completes (0: the next one)
        ShowOutcome outcome = ShowOutcome::Completed;
        int closeFrames = 0;  // hooks before a shown advertisement closes; -1: until CloseShownAds()
    };
    static void SetScript(AdKind kind, const Script& script);
    // The same script for every kind.
    static void SetScript(const Script& script);
    static const Script& GetScript(AdKind kind);

    // Starts the service; `onComplete` (may be empty) runs at the next hook.
    static void Initialize(std::function<void()> onComplete);
    static bool IsInitialized();
    static int InitializeCount();

    // Closes at once every shown advertisement waiting for this call.
    static void CloseShownAds();

    // Counters for tests: loads started, and shows that opened, per kind.
    static int LoadCount(AdKind kind);
    static int ShowCount(AdKind kind);

    // The service's published test ad unit id for a kind.
    static std::string TestAdUnitId(AdKind kind);

    // Back to the start-up state: not initialised, default scripts, no
    // pending work, counters at zero (also run by Player::ResetAll).
    static void Reset();

    // ---- Advertisement objects ---------------------------------------------
    class AdBase : public std::enable_shared_from_this<AdBase> {
    public:
        virtual ~AdBase() = default;
        AdBase(const AdBase&) = delete;
        AdBase& operator=(const AdBase&) = delete;

        AdKind Kind() const { return mKind; }
        const std::string& GetAdUnitId() const { return mAdUnitId; }
        bool IsLoaded() const { return mLoaded; }
        bool IsLoading() const { return mLoadCountdown >= 0; }

        Event<void()> OnAdLoaded;
        Event<void(const std::string& error)> OnAdFailedToLoad;

    protected:
        AdBase(AdKind kind, std::string adUnitId) : mKind(kind), mAdUnitId(std::move(adUnitId)) {}
        // Starts a load with the kind's script; false (with an error) when
        // the object is not held by a shared_ptr.
        bool BeginLoad();
        // Shows with the kind's script: false when nothing is loaded or the
        // show fails. On success the close is scheduled.
        bool BeginShow();
        virtual void FinishLoad(bool filled, const std::string& error);
        virtual void FinishClose(ShowOutcome /*outcome*/) {}
        virtual void ShowFailed(const std::string& /*error*/) {}
        void Cancel();

        AdKind mKind;
        std::string mAdUnitId;
        bool mLoaded = false;
        bool mOpen = false;

    private:
        friend class MobileAdsService;
        // One hook's work; true while something is still pending.
        bool Tick();
        void Close();

        int mLoadCountdown = -1;  // -1: no load pending
        bool mLoadFills = true;
        int mCloseCountdown = -1;  // -1: no timed close pending
        ShowOutcome mOutcome = ShowOutcome::Completed;
        // Hook serials at which the pending load and close were armed.
        uint64_t mLoadArmedAt = 0;
        uint64_t mCloseArmedAt = 0;
        bool mTracked = false;
    };

    class InterstitialAd : public AdBase {
    public:
        explicit InterstitialAd(std::string adUnitId) : AdBase(AdKind::Interstitial, std::move(adUnitId)) {}
        void LoadAd(const AdRequest& request);
        // Nothing when not loaded. A loaded advertisement is shown once.
        void Show();
        void Destroy();
        bool IsShowing() const { return mOpen; }

        Event<void()> OnAdOpening;
        Event<void()> OnAdClosed;
        Event<void(const std::string& error)> OnAdFailedToShow;

    protected:
        void FinishClose(ShowOutcome outcome) override;
        void ShowFailed(const std::string& error) override;
    };

    class RewardedAd : public AdBase {
    public:
        explicit RewardedAd(std::string adUnitId) : AdBase(AdKind::Rewarded, std::move(adUnitId)) {}
        void LoadAd(const AdRequest& request);
        void Show();
        bool IsShowing() const { return mOpen; }

        Event<void()> OnAdOpening;
        Event<void(const Reward& reward)> OnUserEarnedReward;
        Event<void()> OnAdClosed;
        Event<void(const std::string& error)> OnAdFailedToShow;

    protected:
        void FinishClose(ShowOutcome outcome) override;
        void ShowFailed(const std::string& error) override;
    };

    // A banner is visible once loaded, unless hidden or destroyed.
    class BannerView : public AdBase {
    public:
        BannerView(std::string adUnitId, AdSize size, AdPosition position)
            : AdBase(AdKind::Banner, std::move(adUnitId)), mSize(size), mPosition(position) {}
        void LoadAd(const AdRequest& request);
        void Show();
        void Hide();
        // Removes the banner; it never loads or shows again.
        void Destroy();

        AdSize GetAdSize() const { return mSize; }
        AdPosition GetPosition() const { return mPosition; }
        bool IsVisible() const { return mLoaded && !mHidden && !mDestroyed; }
        bool IsDestroyed() const { return mDestroyed; }

    private:
        AdSize mSize;
        AdPosition mPosition;
        bool mHidden = false;
        bool mDestroyed = false;
    };

    // A native advertisement: its icon picture and the object registered to show it.
    class UnifiedNativeAd {
    public:
        explicit UnifiedNativeAd(std::shared_ptr<Texture2D> icon) : mIcon(std::move(icon)) {}
        const std::shared_ptr<Texture2D>& GetIconTexture() const { return mIcon; }
        // False for a null object.
        bool RegisterIconImageGameObject(GameObject* go);
        GameObject* GetIconImageGameObject() const { return mIconView.Get(); }

    private:
        std::shared_ptr<Texture2D> mIcon;
        Ref<GameObject> mIconView;
    };

    // Loads unified native advertisements for an ad unit id.
    class NativeAdLoader : public AdBase {
    public:
        explicit NativeAdLoader(std::string adUnitId) : AdBase(AdKind::Native, std::move(adUnitId)) {}
        void LoadAd(const AdRequest& request);

        Event<void(const std::shared_ptr<UnifiedNativeAd>& ad)> OnUnifiedNativeAdLoaded;

    protected:
        void FinishLoad(bool filled, const std::string& error) override;
    };

private:
    static void Track(const std::shared_ptr<AdBase>& ad);
    static void EnsureInstalled();
    static void AfterUpdate();
};

}  // namespace engine
