#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/runtime/Routine.h"

namespace NORVA {

class LoadingFade;

// The scene change through the loading scene, and the component on the
// loading scene's root object.
//
// GotoScene sets the process-wide flag IsLoading and loads the loading scene
// on top of the current one. Its component then, before its first frame,
// keeps its own object across loads and runs the change sequence: the
// full-screen advertisement when the change enters the map hub from a mini
// game (or from the hub itself), the blank scene "LoadingBlankScene" (which
// releases the old page), 0.3 seconds, the target (whose page is created
// while IsLoading is still set), then the flag clears and the loading
// object removes itself.
//
// While IsLoading is set further requests are ignored. A request whose
// target or loading scene the scene manager does not know is refused at once
// (error logged, flag untouched, nothing leaves the current page). Should a
// known target still fail to load, the sequence logs an error, reloads the
// scene the change started from (when it is known) and clears the flag, so
// the game never stays locked on the blank scene.
class LoadingScene : public engine::Script {
    ENGINE_TYPE(LoadingScene, engine::Script)
public:
    enum class FadeType { Camera_Fade = 0, Fade_01 = 1 };

    static inline const std::string kBlankSceneName = "LoadingBlankScene";
    static inline const std::string kLogoObjectName = "logo";
    static inline const std::string kLogoTextKey = "LoadingLogo";
    static inline const std::string kNextSceneLogPrefix = "sNextScene ";
    static constexpr float kBlankSceneWait = 0.3f;

    // True from an accepted change request until the target scene has loaded.
    static inline bool IsLoading = false;
    // The fade time of the last accepted request (nothing in the change reads it).
    static inline float FadeDuration = 0.0f;

    LoadingScene() = default;

    // Requests a change to `toSceneKey` through the scene `loadingSceneName`.
    // Ignored (false) while a change is under way; refused (false, with an
    // error) when either scene is unknown to the scene manager. True when the
    // change has started.
    static bool GotoScene(const std::string& toSceneKey, const std::string& loadingSceneName, float fade_time);

    // Whether a scene name can be loaded by name: it is listed in the build
    // list (scenes registered in code are found through their build entry).
    static bool IsKnownScene(const std::string& sceneName);

    // Makes an engine reset (Player::ResetAll) bring the change state back to
    // its start-up values. Once; later calls do nothing.
    static void InstallReset();

    // Which overlay fade the loading scene attaches when it is created.
    FadeType LoadingFadeType = FadeType::Fade_01;

    LoadingFade* GetLoadingFade() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // True when the change enters "Main" from a scene other than the first
    // scenes and the title page.
    bool ShouldDisplayVideoAds();

    engine::Ref<LoadingFade> mLoadingFade;

private:
    static void ResetStatics();
    // The forced full-screen advertisement request of the change.
    static void RequestFullScreenAd();
    engine::Routine ChangeSequence();
    void Finish();

    // The scene reached by the last completed change.
    static inline std::string sCurScene = "FirstScene";
    // The target of the change under way.
    static inline std::string sNextScene;
    // The active scene when the accepted request was made: where a failed
    // change goes back to.
    static inline std::string s_fromScene;
    // Each accepted request gets a number; the loading component that wakes
    // for it claims it, so a loading scene that never starts the sequence
    // cannot leave the flag set.
    static inline unsigned s_requestSerial = 0;
    static inline unsigned s_claimedSerial = 0;

    unsigned mSerial = 0;   // the request this component runs; 0 for none
    bool mRunning = false;  // the sequence has started and not yet ended
};

}  // namespace NORVA
