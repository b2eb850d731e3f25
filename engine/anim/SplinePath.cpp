/*
 * Evaluates a smooth curve so that equal steps of t cover nearly equal world distances. Rebuild
 * samples the curve in world space and stores the running length; LocateSegment turns a length
 * fraction into a segment and a local u, which SegmentPoint evaluates in local space. Lookups must
 * call Rebuild before LocateSegment, and both steps need at least two points and a transform.
 */
#include "engine/anim/SplinePath.h"

#include <algorithm>

#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(SplinePath)

void SplinePath::Reflect(TypeBuilder<SplinePath>& b) {
    b.Field("Points", &SplinePath::mPoints, [](SplinePath& s, const nlohmann::json& j) {
        std::vector<Vector3> pts;
        j.get_to(pts);
        s.SetPoints(std::move(pts));
    });
}

void SplinePath::SetPoints(std::vector<Vector3> localPoints) {
    mPoints = std::move(localPoints);
    // Only marks the table stale; the next lookup pays for the rebuild.
    mDirty = true;
}

Vector3 SplinePath::SegmentPoint(int segment, float u) const {
    const int n = static_cast<int>(mPoints.size());
    const Vector3& p1 = mPoints[segment];
    const Vector3& p2 = mPoints[segment + 1];
    // Mirror the end points so the curve starts and ends on them.
    const Vector3 p0 = segment > 0 ? mPoints[segment - 1] : p1 * 2.0f - p2;
    // For two points at 0 and 1 the mirrored neighbours are -1 and 2, which makes the curve a
    // straight line.
    const Vector3 p3 = segment + 2 < n ? mPoints[segment + 2] : p2 * 2.0f - p1;
    const float u2 = u * u, u3 = u2 * u;
    // Gives p1 at u = 0 and p2 at u = 1, so neighbouring segments meet exactly at the control
    // points.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

void SplinePath::Rebuild() const {
    const Transform* t = GetTransform();
    // The table holds world lengths, so a changed transform makes it stale even when the points
    // are the same.
    const uint64_t stamp = t ? t->ChangeStamp() : 0;
    if (!mDirty && stamp == mBuiltStamp) return;
    mDirty = false;
    mBuiltStamp = stamp;
    mTable.clear();
    if (mPoints.size() < 2 || !t) return;
    const int segments = static_cast<int>(mPoints.size()) - 1;
    // One leading zero plus 16 samples per segment: three points give 33 entries.
    mTable.reserve(segments * kSamplesPerSegment + 1);
    float length = 0.0f;
    Vector3 prev = t->TransformPoint(mPoints[0]);
    mTable.push_back(0.0f);
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            Vector3 p = t->TransformPoint(SegmentPoint(s, static_cast<float>(i) / kSamplesPerSegment));
            length += Vector3::Distance(prev, p);
            mTable.push_back(length);
            prev = p;
        }
}

float SplinePath::GetLength() const {
    Rebuild();
    return mTable.empty() ? 0.0f : mTable.back();
}

float SplinePath::LocateSegment(float t, int& segment) const {
    const int segments = static_cast<int>(mPoints.size()) - 1;
    // Reads the last entry unchecked, so the table must not be empty.
    const float total = mTable.back();
    float sampleF = 0.0f;
    if (total > 0.0f) {
        const float target = Mathf::Clamp01(t) * total;
        auto it = std::lower_bound(mTable.begin(), mTable.end(), target);
        // Kept at 1 or more so that hi - 1 is valid; a target of 0 finds index 0.
        int hi = std::clamp(static_cast<int>(it - mTable.begin()), 1, static_cast<int>(mTable.size()) - 1);
        const float a = mTable[hi - 1], b = mTable[hi];
        // With table 0, 2, 6 and target 3, hi is 2 and the result is 1 + (3 - 2) / (6 - 2) = 1.25
        // samples.
        sampleF = static_cast<float>(hi - 1) + (b > a ? (target - a) / (b - a) : 0.0f);
    } else {
        // A curve without length has nothing to measure, so t is spread evenly over the samples.
        sampleF = Mathf::Clamp01(t) * segments * kSamplesPerSegment;
    }
    const float segF = sampleF / kSamplesPerSegment;
    // At t = 1 segF equals the segment count; the clamp picks the last segment, with u = 1.
    segment = std::clamp(static_cast<int>(segF), 0, segments - 1);
    return Mathf::Clamp01(segF - static_cast<float>(segment));
}

Vector3 SplinePath::GetPoint(float t) const {
    const Transform* tr = GetTransform();
    if (!tr) return Vector3::Zero();
    if (mPoints.empty()) return tr->GetPosition();
    if (mPoints.size() == 1) return tr->TransformPoint(mPoints[0]);
    Rebuild();
    int segment = 0;
    float u = LocateSegment(t, segment);
    return tr->TransformPoint(SegmentPoint(segment, u));
}

Quaternion SplinePath::GetOrientation(float t) const {
    const Transform* tr = GetTransform();
    if (!tr || mPoints.size() < 2) return tr ? tr->GetRotation() : Quaternion::Identity();
    Rebuild();
    int segment = 0;
    float u = LocateSegment(t, segment);
    // Tangent by a small central difference within the segment.
    const float h = 0.01f;
    // At either end of a segment the clamp makes this a one-sided difference.
    Vector3 a = SegmentPoint(segment, Mathf::Max(0.0f, u - h));
    Vector3 b = SegmentPoint(segment, Mathf::Min(1.0f, u + h));
    Vector3 dir = tr->TransformVector(b - a);
    // Coinciding points give no direction to look along.
    if (dir.SqrMagnitude() < 1e-12f) return tr->GetRotation();
    return Quaternion::LookRotation(dir.Normalized(), Vector3::Up());
}

}  // namespace engine
