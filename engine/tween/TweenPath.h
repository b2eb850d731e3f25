#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// A path through way-points, straight or as a Catmull-Rom curve, with an
// arc-length table for constant-speed travel. Built once when a path tween
// starts; evaluating does not allocate.
class TweenPath {
public:
    void Build(std::vector<Vector3> points, PathType type);

    // Point at progress t in [0, 1] (clamped). With constantSpeed, t is the
    // fraction of the path's length; otherwise of its segments. The ends and
    // the way-points are hit exactly.
    Vector3 Evaluate(float t, bool constantSpeed) const;

    float Length() const { return mLength; }
    int SegmentCount() const { return mPoints.size() < 2 ? 0 : static_cast<int>(mPoints.size()) - 1; }

private:
    Vector3 SegmentPoint(int segment, float u) const;

    std::vector<Vector3> mPoints;
    PathType mType = PathType::Linear;
    int mSamplesPerSegment = 1;
    std::vector<float> mTable;  // path length at each sample
    float mLength = 0.0f;
};

}  // namespace engine
