#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/SingleTween.h"

namespace engine {

// Internal: moves a transform along a path that starts at its position when
// the tween starts and runs through the way-points.
class PathTween final : public SingleTween {
public:
    PathTween(Transform* t, std::vector<Vector3> waypoints, const PathOptions& options)
        : mTransform(t), mWaypoints(std::move(waypoints)), mOptions(options) {}

protected:
    bool Startup() override;
    void ApplyEased(float eased, int incrementalLoops) override;

private:
    Ref<Transform> mTransform;
    std::vector<Vector3> mWaypoints;
    PathOptions mOptions;
    TweenPath mPath;
};

}  // namespace engine
