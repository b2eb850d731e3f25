/*
 * Registers the types the runners and track objects are built from, starting with the engine's
 * animation and physics types and the shared motion types.
 */
#include "minigames/race/RegisterRunnerTypes.h"

#include "components/RegisterMotionTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/physics/Physics.h"
#include "minigames/race/IntelligentModule.h"
#include "minigames/race/MagnetDistrictCollider.h"
#include "minigames/race/RaceCoin.h"
#include "minigames/race/RaceObstacle.h"
#include "minigames/race/RaceProp.h"
#include "minigames/race/RunnerAnimator.h"
#include "minigames/race/RunnerCollider.h"
#include "minigames/race/RunnerEntity.h"
#include "minigames/race/RunnerEntityManager.h"

namespace NORVA {

void RegisterRunnerTypes() {
    engine::RegisterAnimTypes();
    engine::RegisterPhysicsTypes();
    RegisterMotionTypes();
    // The returned types are ignored, as the calls are made for their registering effect. A
    // component added to this group needs a call here as well.
    RunnerEntityManager::StaticType();
    RunnerEntity::StaticType();
    RunnerAnimator::StaticType();
    RunnerCollider::StaticType();
    MagnetDistrictCollider::StaticType();
    IntelligentModule::StaticType();
    RaceCoin::StaticType();
    RaceObstacle::StaticType();
    RaceProp::StaticType();
}

}  // namespace NORVA
