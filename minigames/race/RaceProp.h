#pragma once
#include <string>

#include "engine/core/Script.h"

namespace NORVA {

// A power-up on the track.
class RaceProp : public engine::Script {
    ENGINE_TYPE(RaceProp, engine::Script)
public:
    std::string soundKey;

    // Picked up: plays its sound and removes the prop.
    void Disappear();
};

}  // namespace NORVA
