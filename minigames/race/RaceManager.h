#pragma once
#include <vector>

#include "components/camera/SmoothCamera.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "minigames/race/RaceController.h"
#include "minigames/race/RaceTypes.h"
#include "minigames/race/RunnerEntity.h"
#include "minigames/race/RunnerEntityManager.h"
#include "minigames/race/TrackSegmentManager.h"

namespace NORVA {

enum class E_RaceManagerEvent {
    eNewbieTutorialFinish = 0,
};

using RaceManagerCallback = engine::Event<void(E_RaceManagerEvent eventType)>;

// The race on the object "Art/RaceManager": sets up the track and the
// runners, starts, pauses and ends them, turns swipes into commands for the
// player's runner, runs the tutorial's three prompts, and keeps the distant
// view at its distance from the camera.
//
// Pauses are counted by cause (the pause dialog, a photo): the race freezes
// at the first and comes back, as it was before, when the last has ended.
// Once finished, nothing brings the runners or the controls back.
class RaceManager : public engine::Script {
    ENGINE_TYPE(RaceManager, engine::Script)
public:
    enum class PauseCause : unsigned { Dialog = 1u, Photo = 2u };
    static constexpr int kTutorialPromptCount = 3;

    RaceManager() = default;

    // ---- scene data -------------------------------------------------------------
    engine::Ref<RunnerEntityManager> runnerEntityManager;
    engine::Ref<TrackSegmentManager> trackSegmentManager;
    engine::Ref<RaceController> raceController;
    engine::Ref<SmoothCamera> smoothCamera;
    engine::Ref<engine::GameObject> newbieTutorialUIRoot;
    int referenceSplineMotionIndex = 0;
    float horseSpace = 3.7f;
    engine::Ref<engine::GameObject> distantViewObject;

    RaceManagerCallback onRaceManagerCallback;

    bool isNewbieTutorial() const { return mIsNewbieTutorial; }
    int GetNewbieTutorialCount() const { return mNewbieTutorialCount; }
    bool IsFinished() const { return mIsFinished; }
    bool IsPaused() const { return mPauseCauses != 0u; }
    // The runner the track follows; null when the list has none at that index.
    RunnerEntity* GetPlayerRunner() const;

    void Ready(bool isNewbieTutorial);
    void StartGo();
    void Pause(PauseCause cause = PauseCause::Dialog);
    void Resume(PauseCause cause = PauseCause::Dialog);
    void Finish();

    void OnController(E_ControllerType type);
    void OnIntelligentRunnerTip(RunnerEntity* runnerEntity, E_ControllerType tipDirection);
    void ShowNewbieTutorialArrow(E_ControllerType tipDirection);
    void HideNewbieTutorialArrow();
    void SetNewbieTutorialEnable(bool enable);
    void OnChangeNextSplinePath(RunnerEntity* runnerEntity, int nextTrackSegmentIndex);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Transform* CameraTransform() const;
    void ForEachRunner(const std::function<void(RunnerEntity&)>& fn) const;
    void SetControllerEnable(bool enable);
    void Unsubscribe();

    float mDistantViewToCameraZDistance = 0.0f;
    int mLastTrackSegmentIndex = 0;
    bool mIsNewbieTutorial = false;
    int mNewbieTutorialCount = 0;
    bool mIsFinished = false;
    unsigned mPauseCauses = 0u;
    // What a pause froze, put back when it ends.
    bool mControllerBeforePause = false;
    std::vector<bool> mRunningBeforePause;
};

}  // namespace NORVA
