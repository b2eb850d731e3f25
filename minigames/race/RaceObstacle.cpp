/*
 * Destroys the whole obstacle object on a hit, provided it is set to vanish on collision;
 * otherwise it stays on the track. The effect path, sound key and variant count are only
 * registered here.
 */
#include "minigames/race/RaceObstacle.h"

#include "engine/core/GameObject.h"
#include "framework/Common.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RaceObstacle)

void RaceObstacle::Reflect(engine::TypeBuilder<RaceObstacle>& b) {
    b.Field("disappearParticlePath", &RaceObstacle::disappearParticlePath);
    b.Field("disappearSound", &RaceObstacle::disappearSound);
    b.Field("randomTypeCount", &RaceObstacle::randomTypeCount);
    b.Field("isCollisionDisappearing", &RaceObstacle::isCollisionDisappearing);
    b.Method("Disappear", &RaceObstacle::Disappear);
}

void RaceObstacle::Disappear() {
    if (isCollisionDisappearing) engine::Object::Destroy(GetGameObject());
}

}  // namespace NORVA
