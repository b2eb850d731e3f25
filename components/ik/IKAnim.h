#pragma once
#include "components/ik/IKCCD.h"

namespace NORVA::NVIK {

// A CCD chain blended in over, and out back to, the object's own animation.
class IKAnim : public IKCCD {
    ENGINE_TYPE(IKAnim, IKCCD)
public:
    float mStopElapse = 0.0f;
    float mStopIKTime = 0.0f;
    float mPlayElapse = 0.0f;
    float mPlayIKTime = 0.0f;

    void Play() override { Play(0.3f, 0.5f); }
    void Play(float bufferTime, float delay);
    void Stop() override { Stop(0.3f); }
    void Stop(float bufferTime);
    void OnUpdateIK() override;
    // Takes each joint's current world rotation as the pose the IK starts from.
    void OnStartPlay();
    bool HasStartPose() const { return mHasStartPose; }

private:
    bool mHasStartPose = false;
};

}  // namespace NORVA::NVIK
