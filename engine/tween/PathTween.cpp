/*
 * Moves a Transform along a path that starts where the object stands at Startup and runs through
 * the waypoints; ApplyEased then places it for each eased value and can turn it along the path.
 */
#include "engine/tween/PathTween.h"

#include "engine/math/Quaternion.h"

namespace engine {

bool PathTween::Startup() {
    Transform* t = mTransform.Get();
    if (!t) return false;
    std::vector<Vector3> points;
    points.reserve(mWaypoints.size() + 1);
    points.push_back(mOptions.local ? t->GetLocalPosition() : t->GetPosition());
    points.insert(points.end(), mWaypoints.begin(), mWaypoints.end());
    mPath.Build(std::move(points), mOptions.type);
    return true;
}

void PathTween::ApplyEased(float e, int /*incrementalLoops*/) {
    Transform* t = mTransform.Get();
    if (!t) return;
    const bool cs = mOptions.constantSpeed;
    Vector3 p = mPath.Evaluate(e, cs);
    if (mOptions.local) t->SetLocalPosition(p);
    else t->SetPosition(p);
    if (!mOptions.orient) return;

    float ahead = mOptions.lookAhead > 0.0001f ? mOptions.lookAhead : 0.0001f;
    float tc = e < 0.0f ? 0.0f : (e > 1.0f ? 1.0f : e);
    // Near the end the direction is taken from the last stretch: with e = 0.95 and ahead = 0.1,
    // from 0.9 to 1.
    Vector3 dir = tc + ahead <= 1.0f ? mPath.Evaluate(tc + ahead, cs) - mPath.Evaluate(tc, cs)
                                     : mPath.Evaluate(1.0f, cs) - mPath.Evaluate(1.0f - ahead, cs);
    if (mOptions.local) {
        if (Transform* parent = t->GetParent()) dir = parent->TransformVector(dir);
    }
    // Too short to give a direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    t->SetRotation(Quaternion::LookRotation(dir, mOptions.up));
}

}  // namespace engine
