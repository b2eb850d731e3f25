/*
 * Build samples the way-points into a table of running lengths, and Evaluate searches that table
 * to turn a share of the length into a segment and a position within it. Both get their points
 * from SegmentPoint, which reads the members that Build sets first.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kCurveSamplesPerSegment = 24;
}

void TweenPath::Build(std::vector<Vector3> points, PathType type) {
    mPoints = std::move(points);
    mType = type;
    // A straight segment's length grows evenly with u, so one sample describes it exactly.
    mSamplesPerSegment = type == PathType::Linear ? 1 : kCurveSamplesPerSegment;
    mTable.clear();
    mLength = 0.0f;
    int segs = SegmentCount();
    if (segs == 0) return;
    mTable.reserve(static_cast<size_t>(segs * mSamplesPerSegment + 1));
    mTable.push_back(0.0f);
    // Summed in double so rounding errors do not build up over many short steps.
    double length = 0.0;
    Vector3 prev = mPoints[0];
    for (int s = 0; s < segs; ++s) {
        for (int k = 1; k <= mSamplesPerSegment; ++k) {
            Vector3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(mSamplesPerSegment));
            length += Vector3::Distance(prev, p);
            mTable.push_back(static_cast<float>(length));
            prev = p;
        }
    }
    mLength = mTable.back();
}

Vector3 TweenPath::SegmentPoint(int seg, float u) const {
    const int n = static_cast<int>(mPoints.size());
    const Vector3& p1 = mPoints[seg];
    const Vector3& p2 = mPoints[seg + 1];
    if (u <= 0.0f) return p1;
    if (u >= 1.0f) return p2;
    if (mType == PathType::Linear) return p1 + (p2 - p1) * u;
    // Uniform Catmull-Rom; the missing neighbours at the ends are mirrored.
    Vector3 p0 = seg > 0 ? mPoints[seg - 1] : p1 * 2.0f - p2;
    // For example, p1 at 0 and p2 at 10 put the missing p3 at 20.
    Vector3 p3 = seg + 2 < n ? mPoints[seg + 2] : p2 * 2.0f - p1;
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                   (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3);
}

Vector3 TweenPath::Evaluate(float t, bool constantSpeed) const {
    if (mPoints.empty()) return Vector3::Zero();
    const int segs = SegmentCount();
    if (segs == 0) return mPoints[0];
    // Written as a negation so that NaN also gives the first point.
    if (!(t > 0.0f)) return mPoints.front();
    if (t >= 1.0f) return mPoints.back();

    if (constantSpeed && mLength > 1e-6f) {
        float d = t * mLength;
        // Finds the last sample not beyond d. With straight segments of length 1 and 3 the table
        // is 0, 1, 4; t = 0.5 gives d = 2, so k = 1, frac = 1/3, and the result lies a third of
        // the way along the second segment.
        auto it = std::upper_bound(mTable.begin(), mTable.end(), d);
        size_t k = it == mTable.begin() ? 0 : static_cast<size_t>(it - mTable.begin()) - 1;
        // Keeps k + 1 inside the table when d equals the final length.
        if (k + 1 >= mTable.size()) k = mTable.size() - 2;
        float span = mTable[k + 1] - mTable[k];
        float frac = span > 0.0f ? (d - mTable[k]) / span : 0.0f;
        if (frac > 1.0f) frac = 1.0f;
        int seg = static_cast<int>(k) / mSamplesPerSegment;
        int sub = static_cast<int>(k) % mSamplesPerSegment;
        float u = (static_cast<float>(sub) + frac) / static_cast<float>(mSamplesPerSegment);
        return SegmentPoint(seg, u);
    }
    float x = t * static_cast<float>(segs);
    // With 4 segments, t = 0.6 gives x = 2.4: segment 2 at u = 0.4. The min covers x rounding up
    // to segs.
    int seg = std::min(static_cast<int>(std::floor(x)), segs - 1);
    return SegmentPoint(seg, x - static_cast<float>(seg));
}

}  // namespace engine
