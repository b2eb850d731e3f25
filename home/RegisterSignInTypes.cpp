#include "home/RegisterSignInTypes.h"

#include "components/RegisterDragTypes.h"
#include "engine/runtime/Player.h"
#include "home/RewardsContainer.h"
#include "home/SignDaysContaiter.h"
#include "home/SignInManager.h"
#include "home/SignTest.h"

namespace NORVA {

void RegisterSignInTypes() {
    RegisterDragTypes();
    RewardsContainer::StaticType();
    SignDaysContaiter::StaticType();
    SignInManager::StaticType();
    SignTest::StaticType();
    static bool s_hooked = false;
    if (!s_hooked) {
        s_hooked = true;
        engine::Player::AddResetHandler([] { SignDaysContaiter::ClearSignInfo(); });
    }
}

}  // namespace NORVA
