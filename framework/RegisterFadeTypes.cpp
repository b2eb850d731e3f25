/*
 * Runs the engine's render registrations before touching the fade's own type, and repeats all of
 * it on each call.
 */
#include "framework/RegisterFadeTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderAssetTypes.h"
#include "framework/QDScreenFade.h"

namespace NORVA {

void RegisterFadeTypes() {
    engine::RegisterRenderTypes();
    engine::RegisterRenderAssetTypes();
    (void)QDScreenFade::StaticType();
}

}  // namespace NORVA
