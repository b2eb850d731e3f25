/*
 * Blends an IK solution over the animated pose and back out again. Play starts the blend-in clock
 * and schedules OnStartPlay, which captures the pose the solver begins from; OnUpdateIK then
 * solves and blends each frame, and Stop switches it to fading back to the animation. It relies on
 * the bones holding this frame's animated rotations when OnUpdateIK is called.
 */
#include "components/ik/IKAnim.h"

#include "engine/runtime/Time.h"

namespace NORVA::NVIK {

using engine::Quaternion;

ENGINE_IMPLEMENT_TYPE(IKAnim)

void IKAnim::Reflect(engine::TypeBuilder<IKAnim>& b) { b.Method("OnStartPlay", &IKAnim::OnStartPlay); }

void IKAnim::Play(float bufferTime, float delay) {
    // A repeated Play is ignored, so it cannot restart the blend.
    if (mIsPlaying) return;
    mPlayIKTime = bufferTime;
    mPlayElapse = 0.0f;
    mIsPlaying = true;
    mHasStartPose = false;
    CancelInvoke("OnStartPlay");
    Invoke("OnStartPlay", delay);
}

void IKAnim::OnStartPlay() {
    for (Bone& bone : Bones)
        if (engine::Transform* t = bone.Trans.Get()) bone.LastRotation = t->GetRotation();
    mHasStartPose = true;
}

void IKAnim::Stop(float bufferTime) {
    CancelInvoke("OnStartPlay");
    if (!mIsPlaying) return;
    mIsPlaying = false;
    mStopIKTime = bufferTime;
    mStopElapse = 0.0f;
}

void IKAnim::OnUpdateIK() {
    const float dt = engine::Time::DeltaTime();
    if (mIsPlaying) {
        // Until the start pose is taken there is no IK pose to continue from:
        // the animation alone shows (the blend-in clock still runs).
        if (!mHasStartPose) {
            mPlayElapse += dt;
            return;
        }
        for (Bone& bone : Bones)
            if (engine::Transform* t = bone.Trans.Get()) {
                bone.MotionRotation = t->GetRotation();
                // The solver continues from last frame's result, while the animated rotation is
                // kept aside for the blend.
                t->SetRotation(bone.LastRotation);
            }
        mSolver.Update(Bones, Weight, GetTailPos(), IterationNum);
        const bool blending = mPlayElapse < mPlayIKTime && mPlayIKTime > 0.0f;
        // At 0.1 s of a 0.4 s blend f is 0.25: a quarter IK, the rest animation.
        const float f = blending ? mPlayElapse / mPlayIKTime : 1.0f;
        for (Bone& bone : Bones)
            if (engine::Transform* t = bone.Trans.Get()) {
                if (blending) t->SetRotation(Quaternion::Slerp(bone.MotionRotation, t->GetRotation(), f));
                bone.LastRotation = t->GetRotation();
            }
        if (blending) mPlayElapse += dt;
    } else if (mStopElapse < mStopIKTime && mStopIKTime > 0.0f) {
        // LastRotation stays frozen here, so the fade runs from the final IK pose to the moving
        // animation.
        const float f = mStopElapse / mStopIKTime;
        for (Bone& bone : Bones)
            if (engine::Transform* t = bone.Trans.Get())
                t->SetRotation(Quaternion::Slerp(bone.LastRotation, t->GetRotation(), f));
        mStopElapse += dt;
    }
}

}  // namespace NORVA::NVIK
