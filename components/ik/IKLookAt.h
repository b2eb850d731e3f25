#pragma once
#include "components/ik/IKProcessor.h"

namespace NORVA::NVIK {

// Turns a head (bones 0, 1) and up to two eyes (bones 2, 3 and 4, 5: joint
// and a point in front of it) toward the target, within angle limits. The
// look fades in on Play and out on Stop.
class IKLookAt : public IKProcessor {
    ENGINE_TYPE(IKLookAt, IKProcessor)
public:
    float AngleLimit = 45.0f;
    float EyesAngleLimit = 30.0f;
    float Tolerance = 0.0f;
    float EyesTolerance = 15.0f;
    float IKTransitionSpeed = 5.0f;
    bool HeadIKUpdate = true;
    bool EyesIKUpdate = false;
    float mLookAtIKWeight = 0.0f;

    IKSolver* GetIKSolver() override { return nullptr; }
    void Stop() override;
    // Turns once with full weight and no smoothing (limits still hold).
    void LookAtImmediate();
    void OnUpdateIK() override;

protected:
    void Start() override;

private:
    void TurnPair(int joint, int look, const engine::Vector3& target, float weight, float angleLimit, float tolerance,
                  float speed);
    void TurnAll(float weight, float speed);
};

}  // namespace NORVA::NVIK
