/*
 * Collects the runners, sets each one up, and keeps track of how many paths they have completed.
 * Init must run before the lookups, as it fills the list and subscribes to each runner's motion.
 * When a motion ends, SplineMotionFinish finds its runner, raises that runner's count, updates the
 * leading and trailing counts and then tells the listeners.
 */
#include "minigames/race/RunnerEntityManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "framework/QDUtils.h"
#include "minigames/race/RunnerEntity.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RunnerEntityManager)

void RunnerEntityManager::Reflect(engine::TypeBuilder<RunnerEntityManager>& b) {
    b.Field("totalRunnerCount", &RunnerEntityManager::totalRunnerCount);
}

void RunnerEntityManager::Awake() { Init(); }

void RunnerEntityManager::Init() {
    if (mInited) return;
    mInited = true;
    mRunnerEntityList.clear();
    for (int i = 0; i < totalRunnerCount; ++i) {
        engine::GameObject* runnerObject =
            QDUtils::FindGameObjectByName(GetGameObject(), "Runner_" + std::to_string(i));
        if (!runnerObject) {
            engine::Debug::LogWarning("RunnerEntityManager: missing Runner_" + std::to_string(i));
            // The list closes the gap: if Runner_1 is missing, Runner_2 sits at list position 1
            // but still gets lane 2 below.
            continue;
        }
        RunnerEntity* runner = runnerObject->GetComponent<RunnerEntity>();
        if (!runner) runner = runnerObject->AddComponent<RunnerEntity>();
        runner->Init();
        mRunnerEntityList.emplace_back(runner);
        // Has to follow Init, which resets the lane to 0.
        runner->SetCurSplinePathIndex(i);
        if (SplineMotion* motion = runner->GetSplineMotion())
            motion->onCallback.Add(this, &RunnerEntityManager::SplineMotionFinish);
    }
}

RunnerEntity* RunnerEntityManager::GetRunnerEntityByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(mRunnerEntityList.size())) return nullptr;
    return mRunnerEntityList[static_cast<size_t>(index)].Get();
}

void RunnerEntityManager::SplineMotionFinish(SplineMotion* splineMotion) {
    RunnerEntity* finished = nullptr;
    for (const auto& ref : mRunnerEntityList) {
        RunnerEntity* runner = ref.Get();
        // The callback names just the motion, so its owner is found by comparing pointers; an
        // unknown motion is ignored.
        if (runner && splineMotion && runner->GetSplineMotion() == splineMotion) {
            finished = runner;
            break;
        }
    }
    if (!finished) return;
    finished->SetSplineFinishCount(finished->GetSplineFinishCount() + 1);
    // Starting from the finisher's count lets the minimum rise again, while the maximum below only
    // grows. With counts 3 and 2, head becomes 2 and last 3.
    headTrackSegmentIndex = finished->GetSplineFinishCount();
    for (const auto& ref : mRunnerEntityList) {
        const RunnerEntity* runner = ref.Get();
        if (!runner) continue;
        lastTrackSegmentIndex = std::max(lastTrackSegmentIndex, runner->GetSplineFinishCount());
        headTrackSegmentIndex = std::min(headTrackSegmentIndex, runner->GetSplineFinishCount());
    }
    // The count doubles as the next segment's index: after the first path it is 1, and segment 1
    // follows segment 0.
    onSplineMotionFinishCallback.Invoke(finished, finished->GetSplineFinishCount());
}

}  // namespace NORVA
