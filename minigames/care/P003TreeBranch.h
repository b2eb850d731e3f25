#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// One twig stuck on the bath horse. Picked off, it drops from its anchor and
// falls spinning about its own -x axis until it is below y -0.3, where it is
// destroyed.
class P003TreeBranch : public engine::Script {
    ENGINE_TYPE(P003TreeBranch, engine::Script)
public:
    static constexpr float kDestroyBelowY = -0.3f;

    P003TreeBranch() = default;

    // Collider off, detached from the anchor where it is, then falling by
    // moveSpeed units and rotateSpeed degrees a second.
    void Fall(float moveSpeed, float rotateSpeed);

    bool FallEnable = false;
    float rotateSpeed = 0.0f;
    float moveSpeed = 0.0f;
    // The twig sits on the near flank.
    bool IsLeftTreeBranch = false;

protected:
    void Update() override;
};

}  // namespace NORVA
