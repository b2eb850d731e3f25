#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/physics/Rigidbody.h"

namespace PipeGame {

// The burst of a broken cutter: its pieces fly outwards and up, the camera
// shakes, and the burst goes after 5 seconds.
class BreakEffect : public engine::Script {
    ENGINE_TYPE(BreakEffect, engine::Script)
public:
    float explosionForce = 100.0f;
    std::vector<engine::Ref<engine::Rigidbody>> cutterPieces;

protected:
    void Awake() override;
};

}  // namespace PipeGame
