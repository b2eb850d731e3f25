#pragma once
#include "components/ik/IKProcessor.h"
#include "components/ik/IKSolverCCD.h"

namespace NORVA::NVIK {

// A chain whose tip reaches for the target by cyclic coordinate descent.
class IKCCD : public IKProcessor {
    ENGINE_TYPE(IKCCD, IKProcessor)
public:
    IKSolver* GetIKSolver() override { return &mSolver; }

protected:
    IKSolverCCD mSolver;
};

}  // namespace NORVA::NVIK
