#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A smooth curve (Catmull-Rom) through control points given in the object's
// local space. Positions and orientations are looked up by the fraction of
// the curve's world length, through an arc-length table that is rebuilt only
// when the points or the object's pose change.
class SplinePath : public Component {
    ENGINE_TYPE(SplinePath, Component)
public:
    void SetPoints(std::vector<Vector3> localPoints);
    const std::vector<Vector3>& GetPoints() const { return mPoints; }

    // World point at fraction t (clamped to [0, 1]) of the length; the
    // object's position without points, the single point with one.
    Vector3 GetPoint(float t) const;
    // Rotation looking along the curve at fraction t, world up as up.
    Quaternion GetOrientation(float t) const;
    // World length of the curve.
    float GetLength() const;

private:
    void Rebuild() const;
    Vector3 SegmentPoint(int segment, float u) const;  // local space
    float LocateSegment(float t, int& segment) const;  // returns u in segment

    static constexpr int kSamplesPerSegment = 16;
    std::vector<Vector3> mPoints;
    mutable std::vector<float> mTable;  // world length at each sample
    mutable uint64_t mBuiltStamp = 0;
    mutable bool mDirty = true;
};

}  // namespace engine
