/*
 * Registers the engine's animation types first, then the components that build on them, and
 * arranges for animation event listeners to be dropped on a player reset.
 */
#include "components/RegisterEntityTypes.h"

#include "components/AniEventReceiver.h"
#include "components/AnimatorEntity.h"
#include "components/BillBoard.h"
#include "components/Entity.h"
#include "components/ParticleControl.h"
#include "components/QDAnimationEventDelegate.h"
#include "components/QDAutoInactive.h"
#include "components/RandomIdleController.h"
#include "components/RenderQueueAdjust.h"
#include "components/StateMachineBehaviour4DotX.h"
#include "engine/anim/AnimTypes.h"
#include "engine/runtime/Player.h"

namespace NORVA {

void RegisterEntityTypes() {
    engine::RegisterAnimTypes();
    (void)AnimatorEntity::StaticType();
    (void)Entity::StaticType();
    (void)StateMachineBehaviour4DotX::StaticType();
    (void)ParticleControl::StaticType();
    (void)BillBoard::StaticType();
    (void)RenderQueueAdjust::StaticType();
    (void)RandomIdleController::StaticType();
    (void)QDAutoInactive::StaticType();
    (void)AniEventReceiver::StaticType();
    (void)QDAnimationEventDelegate::StaticType();
    static bool s_resetInstalled = false;
    // Each AddResetHandler call would add one more handler, so the static flag keeps it to one
    // however often this function runs. The handler clears state shared by all receivers, which
    // would otherwise outlive the reset.
    if (!s_resetInstalled) {
        s_resetInstalled = true;
        engine::Player::AddResetHandler([] { AniEventReceiver::ClearListeners(); });
    }
}

}  // namespace NORVA
