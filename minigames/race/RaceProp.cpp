/*
 * Picking up a prop plays its sound, if a key is set, and then destroys the whole object, not just
 * this component.
 */
#include "minigames/race/RaceProp.h"

#include "engine/core/GameObject.h"
#include "framework/Common.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RaceProp)

void RaceProp::Reflect(engine::TypeBuilder<RaceProp>& b) {
    b.Field("soundKey", &RaceProp::soundKey);
    b.Method("Disappear", &RaceProp::Disappear);
}

void RaceProp::Disappear() {
    if (!soundKey.empty()) Common::PlaySoundEffect(soundKey);
    engine::Object::Destroy(GetGameObject());
}

}  // namespace NORVA
