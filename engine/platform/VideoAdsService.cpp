/*
 * Simulates video ads through a small state machine per placement: idle, preparing, ready,
 * showing, then preparing again. Initialize, a query or a new script starts preparation, Show
 * starts a video, and the after-update hook counts both down and tells the listeners. All state
 * sits in function-local statics without a lock, so calls belong on one thread. Nothing prepares
 * until Initialize has run, which also installs the hook.
 */
#include "engine/platform/VideoAdsService.h"

#include <algorithm>

#include "engine/runtime/Player.h"

namespace engine {

namespace {

struct VideoState {
    bool initialized = false;
    int initializeCount = 0;
    std::string gameId;
    bool testMode = false;
    VideoAdsService::Script defaultScript;
    std::vector<VideoAdsService::Listener*> listeners;
    // Counts after-update hooks. Placements store it as armedAt, so a countdown armed during a
    // hook is first looked at in the following one.
    uint64_t hookSerial = 0;
};

VideoState& State() {
    static VideoState s_state;
    return s_state;
}

}  // namespace

template <typename F>
void VideoAdsService::Notify(F&& fn) {
    if (State().listeners.empty()) return;
    // Callbacks may add or remove listeners, so the loop walks a copy. One added during the round
    // is not called until the next notification.
    const std::vector<Listener*> snapshot = State().listeners;
    for (Listener* l : snapshot) {
        const auto& live = State().listeners;
        if (std::find(live.begin(), live.end(), l) != live.end()) fn(*l);
    }
}

void VideoAdsService::SetScript(const Script& script) { State().defaultScript = script; }

// A placement that is not showing loses its readiness and prepares again. During a show, the new
// script waits for Finish, because Show has already copied the result and countdown.
void VideoAdsService::SetScript(const std::string& placementId, const Script& script) {
    Placement& p = GetPlacement(placementId);
    p.hasScript = true;
    p.script = script;
    if (State().initialized && !p.showing) Prepare(p);
}

void VideoAdsService::Initialize(const std::string& gameId, bool testMode) {
    EnsureInstalled();
    VideoState& s = State();
    s.initialized = true;
    ++s.initializeCount;
    s.gameId = gameId;
    s.testMode = testMode;
    // Creates the default placement if needed, so that the loop below prepares it along with those
    // that SetScript made earlier.
    GetPlacement(kDefaultPlacement);
    for (Placement& p : Placements())
        if (!p.showing && !p.ready && !p.preparing) Prepare(p);
}

bool VideoAdsService::IsInitialized() { return State().initialized; }

int VideoAdsService::InitializeCount() { return State().initializeCount; }

const std::string& VideoAdsService::GameId() { return State().gameId; }

bool VideoAdsService::IsTestMode() { return State().testMode; }

void VideoAdsService::AddListener(Listener* listener) {
    if (!listener) return;
    auto& ls = State().listeners;
    if (std::find(ls.begin(), ls.end(), listener) == ls.end()) ls.push_back(listener);
}

void VideoAdsService::RemoveListener(Listener* listener) {
    auto& ls = State().listeners;
    ls.erase(std::remove(ls.begin(), ls.end(), listener), ls.end());
}

bool VideoAdsService::IsReady() { return IsReady(kDefaultPlacement); }

bool VideoAdsService::IsReady(const std::string& placementId) {
    if (!State().initialized) return false;
    Placement& p = GetPlacement(placementId);
    // An idle placement gets another try on each query. One whose script had fill off can
    // therefore start preparing once its script allows it.
    if (!p.ready && !p.preparing && !p.showing) Prepare(p);
    return p.ready;
}

void VideoAdsService::Show() { Show(kDefaultPlacement); }

void VideoAdsService::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        const std::string message = "placement " + placementId + " is not ready";
        Notify([&](Listener& l) { l.OnPlacementAdsDidError(message); });
        return;
    }
    Placement& p = GetPlacement(placementId);
    const Script& script = p.hasScript ? p.script : State().defaultScript;
    p.ready = false;
    p.showing = true;
    ++p.shows;
    p.pendingResult = script.result;
    // Any negative finishFrames becomes -1, which the hook leaves alone until FinishShownAds.
    p.finishCountdown = script.finishFrames >= 0 ? script.finishFrames : -1;
    p.armedAt = State().hookSerial;
    Notify([&](Listener& l) { l.OnPlacementAdsDidStart(placementId); });
}

void VideoAdsService::FinishShownAds() {
    // Ids are gathered first because Finish calls listeners, and a placement added by one would
    // invalidate the deque iterators.
    std::vector<std::string> waiting;
    for (const Placement& p : Placements())
        if (p.showing && p.finishCountdown < 0) waiting.push_back(p.id);
    for (const std::string& id : waiting) Finish(id);
}

int VideoAdsService::ShowCount(const std::string& placementId) {
    const Placement* p = FindPlacement(placementId);
    return p ? p->shows : 0;
}

void VideoAdsService::Reset() {
    VideoState& s = State();
    s.initialized = false;
    s.initializeCount = 0;
    s.gameId.clear();
    s.testMode = false;
    s.defaultScript = Script{};
    s.listeners.clear();
    // The hook serial and the installed hook stay, so a later Initialize carries on with the same
    // hook.
    Placements().clear();
}

// ---- Internals ----------------------------------------------------------------

// Placements stay at fixed addresses (a deque grows without moving them).
std::deque<VideoAdsService::Placement>& VideoAdsService::Placements() {
    static std::deque<Placement> s_placements;
    return s_placements;
}

VideoAdsService::Placement* VideoAdsService::FindPlacement(const std::string& placementId) {
    for (Placement& p : Placements())
        if (p.id == placementId) return &p;
    return nullptr;
}

VideoAdsService::Placement& VideoAdsService::GetPlacement(const std::string& placementId) {
    if (Placement* p = FindPlacement(placementId)) return *p;
    Placement& p = Placements().emplace_back();
    p.id = placementId;
    return p;
}

// With fill off, the placement ends up neither ready nor preparing. With readyFrames at 2, two
// hooks count down and the third makes it ready.
void VideoAdsService::Prepare(Placement& p) {
    const Script& script = p.hasScript ? p.script : State().defaultScript;
    p.ready = false;
    p.preparing = script.fill;
    p.readyCountdown = script.readyFrames > 0 ? script.readyFrames : 0;
    p.armedAt = State().hookSerial;
}

void VideoAdsService::Finish(const std::string& placementId) {
    Placement* p = FindPlacement(placementId);
    if (!p || !p->showing) return;
    p->showing = false;
    p->finishCountdown = -1;
    const ShowResult result = p->pendingResult;
    // Preparation restarts before listeners hear of the end, so a Show from inside the callback
    // finds the placement not ready and reports an error.
    Prepare(*p);
    Notify([&](Listener& l) { l.OnPlacementAdsDidFinish(placementId, result); });
}

void VideoAdsService::EnsureInstalled() {
    // Never cleared, not even by Reset; a second hook would advance the countdowns twice a frame.
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    Player::AddHook(FramePhase::AfterUpdate, [] { AfterUpdate(); });
    Player::AddResetHandler([] { Reset(); });
}

void VideoAdsService::AfterUpdate() {
    VideoState& s = State();
    // Advances even before initialisation. If a placement is armed at serial 5, the hook that
    // makes it 6 handles it; if armed within hook 6, it waits for 7.
    const uint64_t now = ++s.hookSerial;
    if (!s.initialized) return;
    // Listeners may add placements while this runs; indices stay valid in a deque.
    auto& placements = Placements();
    for (size_t i = 0; i < placements.size(); ++i) {
        Placement& p = placements[i];
        if (p.armedAt >= now) continue;
        if (p.showing) {
            // Finish also sets up the next preparation, whose armedAt equals this hook's serial,
            // so its countdown starts one hook later.
            if (p.finishCountdown == 0) Finish(p.id);
            else if (p.finishCountdown > 0) --p.finishCountdown;
        } else if (p.preparing) {
            if (p.readyCountdown == 0) {
                p.preparing = false;
                p.ready = true;
                const std::string id = p.id;
                Notify([&](Listener& l) { l.OnPlacementAdsReady(id); });
            } else {
                --p.readyCountdown;
            }
        }
    }
}

}  // namespace engine
