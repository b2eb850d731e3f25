#pragma once
#include "components/ik/IKSolver.h"

namespace NORVA::NVIK {

// Cyclic coordinate descent: each frame every joint (tip excluded, from the
// tip's parent down to the root) turns part of the way that brings the tip
// onto the target.
class IKSolverCCD : public IKSolver {
public:
    void Update(std::vector<Bone>& bones, float weightScale, const engine::Vector3& target, int iterationNum) override;
};

}  // namespace NORVA::NVIK
