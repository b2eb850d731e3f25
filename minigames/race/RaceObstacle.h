#pragma once
#include <string>

#include "engine/core/Script.h"

namespace NORVA {

// An obstacle on the track; the runner's collider reads its hit effect.
class RaceObstacle : public engine::Script {
    ENGINE_TYPE(RaceObstacle, engine::Script)
public:
    std::string disappearParticlePath;  // resource path of the hit effect
    std::string disappearSound;         // sound key of the hit
    int randomTypeCount = 0;            // variants of this obstacle (read by the track)
    bool isCollisionDisappearing = true;

    // Hit: removes the obstacle when it vanishes on collision.
    void Disappear();
};

}  // namespace NORVA
