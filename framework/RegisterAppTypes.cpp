/*
 * Touches the component types on every call, while a static flag lets the reset handler be added
 * just once, however often this runs.
 */
#include "framework/RegisterAppTypes.h"

#include "engine/runtime/Player.h"
#include "framework/QDApplication.h"
#include "framework/QDNativeDelegate.h"
#include "framework/QDUtils.h"

namespace NORVA {

void RegisterAppTypes() {
    QDApplication::StaticType();
    QDNativeDelegate::StaticType();
    static bool s_hooked = false;
    if (!s_hooked) {
        s_hooked = true;
        engine::Player::AddResetHandler([] { QDUtils::ResetNativeState(); });
    }
}

}  // namespace NORVA
