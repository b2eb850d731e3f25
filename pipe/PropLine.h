#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/physics/Rigidbody.h"

namespace PipeGame {

// A ring of props: takes a prop from the pool for each child marker, bursts
// them outwards when cut, and gives them back when it goes.
class PropLine : public engine::Script {
    ENGINE_TYPE(PropLine, engine::Script)
public:
    float explosionForce = 100.0f;
    std::vector<engine::Ref<engine::Rigidbody>> propsList;

    void Cut();
    // Takes a prop from the pool for each child marker (on waking).
    void TakeProps();
    // Gives its props back to the pool (on going).
    void ReturnProps();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace PipeGame
