#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/physics/BoxCollider.h"

namespace NORVA {

// Enables a button's collider once the progress count ("progresscount") has
// reached the button's threshold; checked each time the object is activated.
class CheckParentStatus : public engine::Script {
    ENGINE_TYPE(CheckParentStatus, engine::Script)
public:
    void OnEnable() override;

    // The progress count the button needs.
    int statusId = 0;
    // The button's collider.
    engine::Ref<engine::BoxCollider> btnCollider;
    // The progress count read last.
    int value = 0;
};

}  // namespace NORVA
