#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

class RunnerEntity;
class SplineMotion;

using SplineMotionFinishCallback = engine::Event<void(RunnerEntity* runnerEntity, int nextTrackSegmentIndex)>;

// Holds the race's runners (its direct children "Runner_" + index) and counts
// the paths each has completed.
class RunnerEntityManager : public engine::Script {
    ENGINE_TYPE(RunnerEntityManager, engine::Script)
public:
    int lastTrackSegmentIndex = 0;  // most paths completed by any runner
    int headTrackSegmentIndex = 0;  // fewest paths completed by any runner
    int totalRunnerCount = 1;
    std::vector<engine::Ref<RunnerEntity>> mRunnerEntityList;
    SplineMotionFinishCallback onSplineMotionFinishCallback;

    // Finds and builds the runners (idempotent; also run when the component wakes).
    void Init();
    // The runner at that list position; null for an index out of range.
    RunnerEntity* GetRunnerEntityByIndex(int index) const;
    int GetRunnerCount() const { return static_cast<int>(mRunnerEntityList.size()); }
    // A runner reached the end of its path.
    void SplineMotionFinish(SplineMotion* splineMotion);

protected:
    void Awake() override;

private:
    bool mInited = false;
};

}  // namespace NORVA
