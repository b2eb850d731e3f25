/*
 * Aims joints at a target by swinging the line from each joint to its look point. Each update runs
 * TurnAll, which sends the enabled pairs through TurnPair, and then moves mLookAtIKWeight toward 1
 * or 0. LastRotation carries a joint's smoothed result into the next frame, so Start seeds it from
 * the current pose.
 */
#include "components/ik/IKLookAt.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

namespace NORVA::NVIK {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(IKLookAt)

void IKLookAt::Reflect(engine::TypeBuilder<IKLookAt>& b) {
    b.Field("AngleLimit", &IKLookAt::AngleLimit);
    b.Field("EyesAngleLimit", &IKLookAt::EyesAngleLimit);
    b.Field("Tolerance", &IKLookAt::Tolerance);
    b.Field("EyesTolerance", &IKLookAt::EyesTolerance);
    b.Field("IKTransitionSpeed", &IKLookAt::IKTransitionSpeed);
    b.Field("HeadIKUpdate", &IKLookAt::HeadIKUpdate);
    b.Field("EyesIKUpdate", &IKLookAt::EyesIKUpdate);
    b.Method("LookAtImmediate", &IKLookAt::LookAtImmediate);
}

void IKLookAt::Start() {
    // Joints sit at the even indices; the odd ones are look points, read only for their position.
    for (size_t i = 0; i < Bones.size() && i <= 4; i += 2)
        if (engine::Transform* t = Bones[i].Trans.Get()) Bones[i].LastRotation = t->GetRotation();
}

void IKLookAt::Stop() {
    IKProcessor::Stop();
    // Keeping the target's last position lets GetTailPos go on returning a fixed point while the
    // look fades out.
    if (engine::Transform* t = IKTailTarget.Get()) {
        IKTailPos = t->GetPosition();
        IKTailTarget = nullptr;
    }
}

void IKLookAt::TurnPair(int joint, int look, const Vector3& target, float weight, float angleLimit, float tolerance,
                        float speed) {
    if (look >= static_cast<int>(Bones.size())) return;
    engine::Transform* j = Bones[joint].Trans.Get();
    engine::Transform* l = Bones[look].Trans.Get();
    if (!j || !l) return;
    const Vector3 jp = j->GetPosition();
    const Vector3 a = l->GetPosition() - jp;
    const Vector3 b = target - jp;
    // At 60 degrees off target with tolerance 15 and limit 30, 45 remain and the cap gives 30; at
    // 10 degrees off the result is 0.
    const float allowed = Mathf::Min(Mathf::Max(0.0f, Vector3::Angle(a, b) - tolerance), angleLimit);
    const Quaternion rot = j->GetRotation();
    const Quaternion desired = Quaternion::Slerp(rot, Quaternion::FromToRotation(a, b) * rot, weight);
    const Quaternion limited = Quaternion::RotateTowards(rot, desired, allowed);
    // A negative speed turns at once (no smoothing, even outside a frame).
    const float f = speed < 0.0f ? 1.0f : Weight * engine::Time::DeltaTime() * speed;
    // With Weight 1, a 0.02 s frame and speed 10, f is 0.2: a fifth of the way from the last
    // result.
    const Quaternion final = Quaternion::Slerp(Bones[joint].LastRotation, limited, f);
    j->SetRotation(final);
    Bones[joint].LastRotation = final;
}

void IKLookAt::TurnAll(float weight, float speed) {
    const Vector3 target = GetTailPos();
    if (HeadIKUpdate) TurnPair(0, 1, target, weight, AngleLimit, Tolerance, speed);
    if (EyesIKUpdate) {
        TurnPair(2, 3, target, weight, EyesAngleLimit, EyesTolerance, speed);
        TurnPair(4, 5, target, weight, EyesAngleLimit, EyesTolerance, speed);
    }
}

void IKLookAt::OnUpdateIK() {
    // There is no test of mIsPlaying here, because the fade-out has to run on after Stop.
    TurnAll(mLookAtIKWeight, 10.0f);
    const float step = engine::Time::DeltaTime() * IKTransitionSpeed;
    mLookAtIKWeight = mIsPlaying ? Mathf::Min(1.0f, mLookAtIKWeight + step) : Mathf::Max(0.0f, mLookAtIKWeight - step);
}

void IKLookAt::LookAtImmediate() { TurnAll(1.0f, -1.0f); }

}  // namespace NORVA::NVIK
