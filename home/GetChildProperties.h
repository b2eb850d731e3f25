#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// One second after it starts, counts its "Clone" children, switches their
// fourth children's box colliders off and then on again for a share of the
// children that grows with the configured day number.
class GetChildProperties : public engine::Script {
    ENGINE_TYPE(GetChildProperties, engine::Script)
public:
    void Start() override;
    void CheckChildren();

    // The day number that decides the share.
    int dayTime = 0;
    // Children whose name contains "Clone".
    int mychildcount = 0;

private:
    void SetFourthChildCollider(int childIndex, bool enabled);
};

}  // namespace NORVA
