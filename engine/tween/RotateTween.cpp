/*
 * Startup reads the transform's current rotation once and fixes both ends of the turn, as Euler
 * angles and as quaternions. ApplyEased then blends between them and writes the result in the same
 * space.
 */
#include "engine/tween/RotateTween.h"

namespace engine {

bool RotateTween::Startup() {
    Transform* t = mTransform.Get();
    if (!t) return false;
    mStartRot = mLocal ? t->GetLocalRotation() : t->GetRotation();
    mStartEuler = mStartRot.EulerAngles();
    mEndEuler = mRelative ? mStartEuler + mEulerGiven : mEulerGiven;
    mEndRot = Quaternion::Euler(mEndEuler);
    return true;
}

void RotateTween::ApplyEased(float e, int inc) {
    Transform* t = mTransform.Get();
    if (!t) return;
    Quaternion q;
    // Full turns and loop offsets need Euler angles, since a quaternion can't tell 360 from 0.
    // From 0 to 90 with inc 2, a is 180 and b is 270.
    if (mMode == RotateMode::FullAngle || inc != 0) {
        Vector3 change = mEndEuler - mStartEuler;
        Vector3 a = mStartEuler + change * static_cast<float>(inc);
        Vector3 b = mEndEuler + change * static_cast<float>(inc);
        if (mMode == RotateMode::FullAngle) {
            q = e == 1.0f ? Quaternion::Euler(b) : Quaternion::Euler(a + (b - a) * e);
        } else {
            q = Quaternion::SlerpUnclamped(Quaternion::Euler(a), Quaternion::Euler(b), e);
        }
    } else if (e == 0.0f) {
        q = mStartRot;
    } else if (e == 1.0f) {
        q = mEndRot;
    } else {
        q = Quaternion::SlerpUnclamped(mStartRot, mEndRot, e);
    }
    if (mLocal) t->SetLocalRotation(q);
    else t->SetRotation(q);
}

}  // namespace engine
