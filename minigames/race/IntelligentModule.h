#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "minigames/race/RaceTypes.h"

namespace NORVA {

class RunnerEntity;

// What the look-ahead asks of the player during the tutorial.
using IntelligentTip = engine::Event<void(RunnerEntity* runnerEntity, E_ControllerType tipDirection)>;

// A trigger volume reaching ahead of a runner along +z: jumps over surface and
// jump obstacles once they are close and steers around high ones. In the
// tutorial it raises prompts instead of acting.
class IntelligentModule : public engine::Script {
    ENGINE_TYPE(IntelligentModule, engine::Script)
public:
    // Distance ahead (along z) below which a pending jump is made.
    static constexpr float kJumpDistance = 12.0f;

    engine::Ref<RunnerEntity> mRunnerEntity;
    bool mCheckJump = false;
    IntelligentTip onIntelligentTip;

    void Init(RunnerEntity* runnerEntity);
    void Jump();
    void Detour();
    void DetourRight(int newSplinePathIndex);
    void DetourLeft(int newSplinePathIndex);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace NORVA
