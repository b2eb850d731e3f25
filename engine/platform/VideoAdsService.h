#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

// The platform's video advertising service: placements identified by name,
// a readiness test, show, and listeners told when a placement became ready,
// started, finished (finished, skipped or failed) or when an error occurred.
// This build has no network: the service is a scriptable stand-in. Each
// placement prepares an advertisement after initialisation (the default
// placement and every scripted one at once, others on their first query) and
// again after each show; preparing, and a shown video's end, complete in the
// engine's after-update hook as the placement's script says.
class VideoAdsService {
public:
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

    // The listener interface; listeners are not owned and must remove
    // themselves before they go away.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnPlacementAdsReady(const std::string& placementId) = 0;
        virtual void OnPlacementAdsDidError(const std::string& message) = 0;
        virtual void OnPlacementAdsDidStart(const std::string& placementId) = 0;
        virtual void OnPlacementAdsDidFinish(const std::string& placementId, ShowResult showResult) = 0;
    };

    // The placement that Show() and IsReady() without a name use.
    static inline const std::string kDefaultPlacement = "video";

    struct Script {
        bool fill = true;     // the placement gets advertisements
        int readyFrames = 0;  // after-update hooks before a preparing placement is ready (0: the next one)
        ShowResult result = ShowResult::Finished;
        int finishFrames = 0;  // hooks before a shown video ends; -1: until FinishShownAds()
    };
    // The script of every placement without its own.
    static void SetScript(const Script& script);
    // A placement's own script; the placement prepares again with it.
    static void SetScript(const std::string& placementId, const Script& script);

    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static int InitializeCount();
    static const std::string& GameId();
    static bool IsTestMode();

    static void AddListener(Listener* listener);
    static void RemoveListener(Listener* listener);

    static bool IsReady();
    static bool IsReady(const std::string& placementId);
    // A placement that is not ready reports an error to the listeners.
    static void Show();
    static void Show(const std::string& placementId);

    // Ends at once every shown video waiting for this call.
    static void FinishShownAds();
    // Shows that started, per placement.
    static int ShowCount(const std::string& placementId);

    // Back to the start-up state (also run by Player::ResetAll).
    static void Reset();

private:
    struct Placement {
        std::string id;
        bool hasScript = false;
        Script script;
        bool preparing = false;
        int readyCountdown = 0;
        uint64_t armedAt = 0;
        bool ready = false;
        bool showing = false;
        int finishCountdown = -1;
        ShowResult pendingResult = ShowResult::Finished;
        int shows = 0;
    };
    static Placement* FindPlacement(const std::string& placementId);
    static Placement& GetPlacement(const std::string& placementId);
    static void Prepare(Placement& p);
    static void Finish(const std::string& placementId);
    static void EnsureInstalled();
    static void AfterUpdate();
    static std::deque<Placement>& Placements();
    // Calls `fn` on each listener registered now that is still registered
    // when its turn comes (a listener may remove others).
    template <typename F>
    static void Notify(F&& fn);
};

}  // namespace engine
