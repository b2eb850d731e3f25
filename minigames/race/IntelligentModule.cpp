/*
 * Steers a runner past obstacles that enter its trigger volume, telling them apart by object name
 * and by whether they lie ahead in z. High obstacles cause a lane change at once, while jumpable
 * ones only set mCheckJump, and OnTriggerStay makes the jump when the distance has shrunk enough.
 * Each action checks the tutorial state last, so the same decision either moves the runner or
 * raises onIntelligentTip. Init has to supply the runner first, since without one the actions do
 * nothing.
 */
#include "minigames/race/IntelligentModule.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "minigames/race/RunnerEntity.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(IntelligentModule)

void IntelligentModule::Reflect(engine::TypeBuilder<IntelligentModule>& b) {
    b.Method("Jump", &IntelligentModule::Jump);
    b.Method("Detour", &IntelligentModule::Detour);
}

namespace {
// Searching backwards from position 0 can match only at the start, so "JumpObstacle_2" passes and
// "BigJumpObstacle" does not.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
bool IsJumpable(const std::string& name) {
    return StartsWith(name, "SurfaceObstacle") || StartsWith(name, "JumpObstacle");
}
}  // namespace

void IntelligentModule::Init(RunnerEntity* runnerEntity) { mRunnerEntity = runnerEntity; }

void IntelligentModule::Jump() {
    RunnerEntity* runner = mRunnerEntity.Get();
    if (!runner) return;
    if (runner->isNewbieTutorial()) onIntelligentTip.Invoke(runner, E_ControllerType::eUp);
    else runner->Jump();
}

void IntelligentModule::Detour() {
    RunnerEntity* runner = mRunnerEntity.Get();
    if (!runner) return;
    const int lane = runner->GetCurSplinePathIndex();
    // Lanes 0 and 1 move right, and lane 2 or higher moves left. The index passed on is not read
    // by the callee; the runner's own turn decides where it ends up.
    if (lane >= 2) DetourLeft(lane - 1);
    else DetourRight(lane + 1);
}

void IntelligentModule::DetourRight(int /*newSplinePathIndex*/) {
    RunnerEntity* runner = mRunnerEntity.Get();
    if (!runner) return;
    if (runner->isNewbieTutorial()) onIntelligentTip.Invoke(runner, E_ControllerType::eRight);
    else runner->TurnRight();
}

void IntelligentModule::DetourLeft(int /*newSplinePathIndex*/) {
    RunnerEntity* runner = mRunnerEntity.Get();
    if (!runner) return;
    if (runner->isNewbieTutorial()) onIntelligentTip.Invoke(runner, E_ControllerType::eLeft);
    else runner->TurnLeft();
}

void IntelligentModule::OnTriggerEnter(engine::Collider* other) {
    if (!mRunnerEntity || !other) return;
    engine::GameObject* go = other->GetGameObject();
    if (!go) return;
    const std::string& name = go->GetName();
    const bool ahead = go->GetTransform()->GetPosition().z > GetTransform()->GetPosition().z;
    if (IsJumpable(name)) {
        // An obstacle level with the module or behind it is ignored, so one already passed does
        // not arm a jump.
        if (ahead) mCheckJump = true;
    } else if (StartsWith(name, "HighObstacle") && ahead) {
        Detour();
    }
}

void IntelligentModule::OnTriggerStay(engine::Collider* other) {
    if (!mCheckJump || !other) return;
    engine::GameObject* go = other->GetGameObject();
    if (!go || !IsJumpable(go->GetName())) return;
    // With the obstacle at z 30, a module at 18 is exactly 12 away and still waits; at 18.5 the
    // distance is 11.5 and the jump is made.
    if (go->GetTransform()->GetPosition().z - GetTransform()->GetPosition().z < kJumpDistance) {
        // Clearing the flag first gives one jump or prompt per arming, although this handler can
        // run again while the obstacle stays inside the volume.
        mCheckJump = false;
        Jump();
    }
}

}  // namespace NORVA
