/*
 * Runs a race from set-up to finish by passing events between the controls, the runners and the
 * track. Ready wires everything and leaves the controls off, then StartGo sets the runners going.
 * Swipes arrive in OnController and become commands for the player's runner, while path ends
 * arrive in OnChangeNextSplinePath and go on to the track. In the tutorial a tip stops the runner
 * and opens the controls, and the matching swipe closes them and lets it run on. The finished flag
 * and the pause bits decide which of these steps still take effect.
 */
#include "minigames/race/RaceManager.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "framework/QDUtils.h"
#include "minigames/race/RaceArrowTween.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(RaceManager)

void RaceManager::Reflect(engine::TypeBuilder<RaceManager>& b) {
    // The strings are the names the members are registered under, separate from the C++
    // identifiers, so renaming a member here does not rename it for whoever looks it up by string.
    b.Field("runnerEntityManager", &RaceManager::runnerEntityManager);
    b.Field("trackSegmentManager", &RaceManager::trackSegmentManager);
    b.Field("raceController", &RaceManager::raceController);
    b.Field("smoothCamera", &RaceManager::smoothCamera);
    b.Field("newbieTutorialUIRoot", &RaceManager::newbieTutorialUIRoot);
    b.Field("referenceSplineMotionIndex", &RaceManager::referenceSplineMotionIndex);
    b.Field("horseSpace", &RaceManager::horseSpace);
    b.Field("distantViewObject", &RaceManager::distantViewObject);
    b.Method("StartGo", &RaceManager::StartGo);
    b.Method("Finish", &RaceManager::Finish);
    b.Method("HideNewbieTutorialArrow", &RaceManager::HideNewbieTutorialArrow);
    b.Method("SetNewbieTutorialEnable", &RaceManager::SetNewbieTutorialEnable);
}

// Looked up afresh on each call, so a changed index or list takes effect at once; callers must
// test for null, which also comes back when there is no entity manager.
RunnerEntity* RaceManager::GetPlayerRunner() const {
    const RunnerEntityManager* manager = runnerEntityManager.Get();
    return manager ? manager->GetRunnerEntityByIndex(referenceSplineMotionIndex) : nullptr;
}

void RaceManager::ForEachRunner(const std::function<void(RunnerEntity&)>& fn) const {
    const RunnerEntityManager* manager = runnerEntityManager.Get();
    if (!manager) return;
    // A copy: a command may change the list's owner.
    const std::vector<engine::Ref<RunnerEntity>> runners = manager->mRunnerEntityList;
    // Each reference is tested only when its turn comes, so a runner that is gone by then is
    // skipped and does not reach fn.
    for (const auto& ref : runners)
        if (RunnerEntity* r = ref.Get()) fn(*r);
}

void RaceManager::SetControllerEnable(bool enable) {
    if (RaceController* controller = raceController.Get()) controller->SetControllerEnable(enable);
}

// Ready measures the backdrop distance and LateUpdate applies it through this same choice, the
// smooth camera first and the main camera as fallback, so both normally refer to one camera.
engine::Transform* RaceManager::CameraTransform() const {
    if (SmoothCamera* cam = smoothCamera.Get()) return cam->GetTransform();
    if (engine::Camera* main = engine::Camera::Main()) return main->GetTransform();
    return nullptr;
}

// ---- set-up -------------------------------------------------------------------------

void RaceManager::Ready(bool isNewbieTutorial) {
    // Dropping the old subscriptions first lets Ready run again without a swipe or a path end
    // being handled twice.
    Unsubscribe();
    mIsNewbieTutorial = isNewbieTutorial;
    mNewbieTutorialCount = 0;
    mIsFinished = false;
    mPauseCauses = 0u;

    // 1. The controls, off until the race starts.
    if (RaceController* controller = raceController.Get()) {
        controller->Init(isNewbieTutorial);
        controller->onControllerEvent.Add(this, &RaceManager::OnController);
        controller->SetControllerEnable(false);
    } else {
        Debug::LogError("RaceManager: no raceController; swipes do nothing");
    }

    // 2. The camera snaps behind its target.
    if (SmoothCamera* cam = smoothCamera.Get()) cam->Init();

    // 3. The backdrop keeps its z distance to the camera.
    if (!distantViewObject.Get()) distantViewObject = GameObject::Find("DistantView");
    GameObject* distantView = distantViewObject.Get();
    engine::Transform* camera = CameraTransform();
    // Measured after the camera's Init, because a distance taken before the snap would be off by
    // the length of that jump. With the backdrop at z 200 and the camera at z -10 it is 210.
    if (distantView && camera)
        mDistantViewToCameraZDistance = distantView->GetTransform()->GetPosition().z - camera->GetPosition().z;

    RunnerEntityManager* manager = runnerEntityManager.Get();
    if (manager) manager->Init();
    RunnerEntity* player = GetPlayerRunner();
    if (!player) Debug::LogError("RaceManager: no runner at index " + std::to_string(referenceSplineMotionIndex));

    // 4. Track segments 0 and 1, following the player's runner; 5. the scenery.
    TrackSegment* first = nullptr;
    if (TrackSegmentManager* track = trackSegmentManager.Get())
        first = track->SetupTrack(isNewbieTutorial, player ? player->GetSplineMotion() : nullptr);
    else Debug::LogError("RaceManager: no trackSegmentManager; the race has no track");
    if (first) {
        // Any category other than snowfield selects the grassland object. Only the chosen one is
        // switched on; the other is left as the scene has it.
        const bool snow = first->GetTrackSegmentCategory() == E_TrackSegmentCategory::eSnowfield;
        const char* sceneryName = snow ? "Snowfield" : "Grassland";
        if (GameObject* scenery = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), sceneryName))
            scenery->SetActive(true);
        else Debug::LogWarning(std::string("RaceManager: no scenery \"") + sceneryName + "\"");
    }

    // 6. Every runner in its lane on segment 0's path.
    engine::SplinePath* path = nullptr;
    if (TrackSegmentManager* track = trackSegmentManager.Get())
        if (TrackSegment* current = track->currentTrackSegment.Get()) path = current->GetSplinePath();
    if (manager) {
        for (int i = 0; i < manager->GetRunnerCount(); ++i) {
            RunnerEntity* runner = manager->GetRunnerEntityByIndex(i);
            if (!runner) continue;
            // Cleared for everyone, the player's runner included; step 8 sets it again for that
            // one, so it has to come after this loop.
            runner->SetNewbieTutorial(false);
            runner->SetRunnerSpace(horseSpace);
            // Removing before adding keeps a single subscription per runner when Ready is called
            // again.
            runner->onIntelligentTip.Remove(this, &RaceManager::OnIntelligentRunnerTip);
            runner->onIntelligentTip.Add(this, &RaceManager::OnIntelligentRunnerTip);
            if (SplineMotion* motion = runner->GetSplineMotion()) {
                motion->spline = path;
                // Lanes are centred on index 1: with a spacing of 3.7, runners 0, 1 and 2 get x
                // offsets of -3.7, 0 and 3.7.
                motion->positionOffset = engine::Vector3(horseSpace * static_cast<float>(i - 1), 0.0f, 0.0f);
            }
        }
        // 7. Path ends hand the runners their next segment.
        manager->onSplineMotionFinishCallback.Add(this, &RaceManager::OnChangeNextSplinePath);
    }

    // 8. The player's horse in the middle lane; its look-ahead only prompts.
    if (player) {
        // Overrides the lane from the loop. With the default player index 0 the offset was -3.7
        // and becomes 0, matching path index 1.
        player->SetCurSplinePathIndex(1);
        if (SplineMotion* motion = player->GetSplineMotion()) motion->positionOffset = engine::Vector3(0, 0, 0);
        player->SetNewbieTutorial(isNewbieTutorial);
        player->SetIntelligentModuleEnable(isNewbieTutorial);
    }
    mLastTrackSegmentIndex = 0;
}

// In the tutorial the controls stay off here and open only when a prompt appears, so an early
// swipe cannot use up an answer.
void RaceManager::StartGo() {
    if (mIsFinished) return;
    SetControllerEnable(!mIsNewbieTutorial);
    ForEachRunner([](RunnerEntity& r) { r.StartRun(); });
}

// ---- pause and end ----------------------------------------------------------------------

void RaceManager::Pause(PauseCause cause) {
    const unsigned bit = static_cast<unsigned>(cause);
    const bool first = mPauseCauses == 0u;
    mPauseCauses |= bit;
    if (!first || mIsFinished) return;
    if (const RaceController* controller = raceController.Get())
        mControllerBeforePause = controller->IsControllerEnable();
    SetControllerEnable(false);
    mRunningBeforePause.clear();
    ForEachRunner([this](RunnerEntity& r) {
        const SplineMotion* motion = r.GetSplineMotion();
        // A runner without a motion still adds an entry, because Resume matches the flags to the
        // runners by visiting order.
        mRunningBeforePause.push_back(motion && motion->isRun);
        r.PauseRun();
    });
}

void RaceManager::Resume(PauseCause cause) {
    const unsigned bit = static_cast<unsigned>(cause);
    if ((mPauseCauses & bit) == 0u) return;  // this cause froze nothing
    mPauseCauses &= ~bit;
    // The bit is cleared even after the finish, so IsPaused stays right, but controls and runners
    // are left as Finish put them.
    if (mPauseCauses != 0u || mIsFinished) return;
    SetControllerEnable(mControllerBeforePause);
    size_t i = 0;
    ForEachRunner([this, &i](RunnerEntity& r) {
        r.ResumeRun();
        // A horse that stood before the pause (before the start, or at a
        // tutorial prompt) stands again.
        const bool wasRunning = i < mRunningBeforePause.size() ? mRunningBeforePause[i] : true;
        ++i;
        // Written after ResumeRun so that the saved state has the last word.
        if (SplineMotion* motion = r.GetSplineMotion()) motion->isRun = wasRunning;
    });
}

// The flag is set first, since StartGo, Pause, Resume and the tutorial tips all test it before
// acting. The animator speed is put back to 1 so that the idle animation plays at normal rate.
void RaceManager::Finish() {
    mIsFinished = true;
    SetControllerEnable(false);
    ForEachRunner([](RunnerEntity& r) {
        r.PauseRun();
        r.SetAnimatorSpeed(1.0f);
        r.PlayAnimation(E_RunnerAnimation::eIdle);
        r.StopAllEffectParticle();
    });
}

// ---- commands and prompts -----------------------------------------------------------------

void RaceManager::OnController(E_ControllerType type) {
    RunnerEntity* player = GetPlayerRunner();
    if (!player) return;
    // The command below may lead to this manager's destruction, so the reference is tested before
    // any member is read again.
    engine::Ref<RaceManager> self(this);
    switch (type) {
        case E_ControllerType::eUp: player->PlayAnimation(E_RunnerAnimation::eJump); break;
        case E_ControllerType::eLeft: player->TurnLeft(); break;
        case E_ControllerType::eRight: player->TurnRight(); break;
        // Leaves before the tutorial part, so an empty command does not count as an answer.
        case E_ControllerType::eNone: return;
    }
    if (!self.Get() || !mIsNewbieTutorial) return;

    SetControllerEnable(false);
    if (RaceController* controller = raceController.Get())
        controller->SetNewbieTutorialDirection(E_ControllerType::eNone);
    // Undoes the stop made by OnIntelligentRunnerTip; without it the runner would stay at the
    // prompt.
    if (SplineMotion* motion = player->GetSplineMotion()) motion->isRun = true;
    HideNewbieTutorialArrow();
    const int answered = mNewbieTutorialCount++;
    // The count before the increment is compared: three prompts give 0, 1 and 2, so the third
    // answer ends the tutorial. The controls, switched off a few lines above, are opened again for
    // the rest of the race. The callback comes last, after all state is settled.
    if (answered == kTutorialPromptCount - 1) {
        SetControllerEnable(true);
        SetNewbieTutorialEnable(false);
        onRaceManagerCallback.Invoke(E_RaceManagerEvent::eNewbieTutorialFinish);
    }
}

// The runner waits until OnController gets the answer. The controls open and the asked direction
// is set together, so that only the matching swipe is accepted.
void RaceManager::OnIntelligentRunnerTip(RunnerEntity* runnerEntity, E_ControllerType tipDirection) {
    if (!runnerEntity || mIsFinished) return;
    SetControllerEnable(true);
    if (RaceController* controller = raceController.Get()) controller->SetNewbieTutorialDirection(tipDirection);
    if (SplineMotion* motion = runnerEntity->GetSplineMotion()) motion->isRun = false;
    ShowNewbieTutorialArrow(tipDirection);
}

namespace {

// The names must match the objects under newbieTutorialUIRoot. No direction gives null, which
// makes the caller show nothing.
const char* ArrowName(E_ControllerType direction) {
    switch (direction) {
        case E_ControllerType::eRight: return "right";
        case E_ControllerType::eLeft: return "left";
        case E_ControllerType::eUp: return "up";
        case E_ControllerType::eNone: break;
    }
    return nullptr;
}

// An arrow without a tween is accepted and simply does not animate.
void SetArrowTween(GameObject* arrow, bool enable) {
    if (auto* tween = arrow->GetComponent<RaceArrowTween>()) tween->SetEnabled(enable);
}

}  // namespace

void RaceManager::ShowNewbieTutorialArrow(E_ControllerType tipDirection) {
    const char* name = ArrowName(tipDirection);
    if (!name) return;
    GameObject* arrow = QDUtils::FindGameObjectByName(newbieTutorialUIRoot.Get(), name);
    if (!arrow) {
        Debug::LogWarning(std::string("RaceManager: no tutorial arrow \"") + name + "\"");
        return;
    }
    arrow->SetActive(true);
    SetArrowTween(arrow, true);
}

// Stops at the first active child, relying on one arrow being shown at a time; any other active
// object placed before it under the root would be hidden instead.
void RaceManager::HideNewbieTutorialArrow() {
    GameObject* root = newbieTutorialUIRoot.Get();
    if (!root) return;
    engine::Transform* t = root->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (!child->ActiveSelf()) continue;
        SetArrowTween(child, false);
        child->SetActive(false);
        return;
    }
}

// The flag is held in three places, here, in the controller and in the player's runner, and this
// keeps them in step. The prompt count is not reset; Ready does that.
void RaceManager::SetNewbieTutorialEnable(bool enable) {
    mIsNewbieTutorial = enable;
    if (RaceController* controller = raceController.Get()) controller->SetNewbieTutorial(enable);
    if (RunnerEntity* player = GetPlayerRunner()) {
        player->SetNewbieTutorial(enable);
        player->SetIntelligentModuleEnable(enable);
    }
}

void RaceManager::OnChangeNextSplinePath(RunnerEntity* runnerEntity, int nextTrackSegmentIndex) {
    TrackSegmentManager* track = trackSegmentManager.Get();
    if (!track || !runnerEntity) return;
    track->OnChangeNextSplinePath(runnerEntityManager.Get(), runnerEntity, nextTrackSegmentIndex);
    // Every runner's change goes to the track, but only the player's moves the recorded index.
    if (runnerEntity == GetPlayerRunner()) mLastTrackSegmentIndex = nextTrackSegmentIndex;
}

// ---- frames -----------------------------------------------------------------------------------

void RaceManager::LateUpdate() {
    GameObject* distantView = distantViewObject.Get();
    engine::Transform* camera = CameraTransform();
    if (!distantView || !camera) return;
    engine::Transform* t = distantView->GetTransform();
    engine::Vector3 p = t->GetPosition();
    // Only z follows the camera; x and y stay. With a distance of 210 and the camera at z 50, the
    // backdrop goes to 260.
    p.z = camera->GetPosition().z + mDistantViewToCameraZDistance;
    t->SetPosition(p);
}

// Ready calls this before its first subscription too, so removing a handler that was never added
// has to be harmless.
void RaceManager::Unsubscribe() {
    if (RaceController* controller = raceController.Get())
        controller->onControllerEvent.Remove(this, &RaceManager::OnController);
    if (RunnerEntityManager* manager = runnerEntityManager.Get())
        manager->onSplineMotionFinishCallback.Remove(this, &RaceManager::OnChangeNextSplinePath);
}

void RaceManager::OnDestroy() { Unsubscribe(); }

}  // namespace NORVA
