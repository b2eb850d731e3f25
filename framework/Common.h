#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "framework/sound/QDSound2D.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace NORVA {

class SoundTemplate;
enum class ChartboostLocation;  // QDUtils.h

// The game's shared static helpers. Each concern keeps its own section below;
// further sections (banner and full-screen pacing, the scene touch switch)
// are added here by their owners.
class Common {
public:
    Common() = delete;

    // ==== Sound effects by key ===============================================
    // Keys are group ":" id ("Common:button"); SoundTemplate gives each key its
    // clips (one chosen at random per start), delay, loop, volume and the keys
    // it excludes or stops. The id of the last start of each key is kept, so
    // that the key can be stopped, paused, resumed and queried. Times are real
    // seconds since start-up.

    // With the row's delay, loop and volume; the effect id or -1.
    static int PlaySoundEffect(const std::string& soundKey);
    // The same by chance: an integer r in 0..99 is drawn first; r / 100 >
    // probability gives -1 (no log line).
    static int PlaySoundEffect(const std::string& soundKey, float probability);
    // The common core. With `st` given the table is not consulted (its Name
    // and exclusion columns are used; delay, loop and volume come from the
    // arguments). A one-shot gives -1 and keeps no id.
    static int PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume, bool bOneShot,
                               const SoundTemplate* st);
    // Once over the music source with the row's volume; cannot be stopped by key.
    static void PlaySoundEffectOneShot(const std::string& soundKey);
    // Unless this function let the same key through less than `interval`
    // seconds ago (the time is taken before the start, even if it is refused).
    static int PlaySoundEffectByInterval(const std::string& soundKey, float interval);
    static int PlaySoundEffectByInterval(const std::string& soundKey, float interval, float delay, bool isLoop,
                                         float volume);

    // By key: the last start of the key; nothing (false, null) for a key never started.
    static void StopSoundEffect(const std::string& soundKey);
    static void StopSoundEffect(int soundId);
    static bool IsPlaySoundEffect(const std::string& soundKey);
    static bool IsPlaySoundEffect(int soundId);
    static void PauseEffect(const std::string& soundKey);
    static void PauseEffect(int soundId);
    static void ResumeEffect(const std::string& soundKey);
    static void ResumeEffect(int soundId);
    static QDSound2D::PlayingEffectInfo* FindSound(const std::string& soundKey);
    static QDSound2D::PlayingEffectInfo* FindSound(int soundId);
    // The id of the key's last start, or -1.
    static int LastSoundId(const std::string& soundKey);

    // Positional: plays the key on audio source `audioSourceIndex` of `go`
    // (a new source is added when the index is not below the source count),
    // with linear roll-off between minDis and maxDis. The clip is loaded by
    // its bare name (no folder prefix); no id is kept, no exclusion applies.
    static void PlaySoundEffect3D(engine::GameObject* go, const std::string& soundKey, bool isloop, float minDis,
                                  float maxDis, float volume, float delay, int audioSourceIndex);
    // With the row's loop, volume and delay and the distances 1 to 500.
    static void PlaySoundEffect3D(engine::GameObject* go, const std::string& soundKey, int audioSourceIndex);
    // Stops source `audioSourceIndex` of `go`, or all of them for -1.
    static void StopSoundEffect3D(engine::GameObject* go, int audioSourceIndex);

    // Creates the object template at resource path `name` (under `parent`
    // when given); with destroyDelay > 0 it destroys itself that long after
    // its start (QDAutoDestroy); with isSoundEffect the key "Particles:" + the
    // last path part is played. Returns the new object's particle system, or
    // null when the template is missing or its object carries none.
    static engine::ParticleSystem* ShowParticles(const std::string& name, engine::GameObject* parent,
                                                 float destroyDelay, bool isSoundEffect);

private:
    static void InstallSoundReset();
    // Looked up by a part of a longer text too, without a string of its own.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    static inline std::unordered_map<std::string, int, KeyHash, std::equal_to<>> s_soundIds;
    static inline std::unordered_map<std::string, float, KeyHash, std::equal_to<>> mSoundLastPlayTime;
    // ==== end of sound effects ===============================================

public:
    // ==== Advertising: banner, pacing and get-free videos =====================
    // The page banner and the full-screen advertisements go through the
    // native host. While the host reports a banner, a strip ("AdsMask", from
    // the UI template below, under "UI Root") lies under it and the named
    // anchors are pushed out of its way; without one both slide back. The
    // rewarded get-free video bridge lives in GameUtils.
    enum class AdsPosition { Top = 0, Bottom = 1 };

    static constexpr const char* kAdsMaskName = "AdsMask";
    static constexpr const char* kAdsMaskTemplate = "UI/Base/Prefabs/AdsMask";
    static constexpr int kAdsMaskWidth = 1536;

    // Remembers the side and asks the host for the banner (the ad unit id
    // comes from the advertising settings; without them nothing is asked).
    static void ShowAds(AdsPosition adPos);
    static void ShowAdsLastPos();
    static AdsPosition GetAdsLastPos();
    // The banner's size in screen pixels as the host reports it; (0, 0) without one.
    static engine::Vector2 GetAdsRealSize();
    // The same in UI units.
    static engine::Vector2 GetAdsRealSizeNgui();
    static bool IsAdsReallyVisible();
    // One smoothing step: the strip's height and each anchor's vertical
    // pixel offset move 40 % of the way to their targets (the banner's
    // height while it is visible, 0 otherwise). Paths are below "UI Root".
    static void SetUIAnchorOffsetByAds(const std::vector<std::string>& anchorGoPaths);

    // Full-screen advertisements, paced by a counter of mini-game visits.
    static void ShowChartBoost(bool forceShow, ChartboostLocation location);
    static void ChartBoostAddCounter();
    // Shows and resets the counter when it is exactly 3 or a flag forces it;
    // otherwise returns false and changes nothing.
    static bool ChartBoostCheckCounterAndShow(bool forceCount, bool forceShow, ChartboostLocation location);
    static int GetChartBoostCount() { return s_chartBoostCount; }

    // Back to the start-up state: banner side Bottom, counter 0.
    static void ResetAdsState();

private:
    static inline AdsPosition s_lastAdPos = AdsPosition::Bottom;
    static inline int s_chartBoostCount = 0;
    // ==== end of advertising ====================================================

public:
    // ==== scene touch switch ====================================================
    // Switches the live page's touch mask; nothing without a live page. The
    // page shell installs the handler, since the framework cannot reach pages.
    static void SetSceneTouchEnable(bool enable) {
        if (SceneTouchHandler()) SceneTouchHandler()(enable);
    }
    static void SetSceneTouchHandler(std::function<void(bool)> handler) { SceneTouchHandler() = std::move(handler); }

private:
    // Function-local: the page shell installs it at start-up.
    static std::function<void(bool)>& SceneTouchHandler() {
        static std::function<void(bool)> s_handler;
        return s_handler;
    }
};

}  // namespace NORVA
