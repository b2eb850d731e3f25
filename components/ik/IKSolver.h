/*
 * Lets IKProcessor bend a bone chain toward a point without knowing which algorithm does it.
 */
#pragma once
#include <vector>

#include "components/ik/Bone.h"
#include "engine/math/Vector3.h"

namespace NORVA::NVIK {

class IKSolver {
public:
    virtual ~IKSolver() = default;
    virtual void Update(std::vector<Bone>& bones, float weightScale, const engine::Vector3& target,
                        int iterationNum) = 0;
};

}  // namespace NORVA::NVIK
