/*
 * Touches the component types on every call; the static flag keeps the reset handler from being
 * added again when registration is repeated.
 */
#include "framework/RegisterUtilsTypes.h"

#include "engine/runtime/Player.h"
#include "framework/DirtyObject.h"
#include "framework/GameUtils.h"
#include "framework/P004Timer.h"

namespace NORVA {

void RegisterUtilsTypes() {
    (void)GameUtils::StaticType();
    (void)DirtyObject::StaticType();
    (void)P004Timer::StaticType();
    static bool s_hooked = false;
    if (!s_hooked) {
        s_hooked = true;
        engine::Player::AddResetHandler([] { GameUtils::ResetStatics(); });
    }
}

}  // namespace NORVA
