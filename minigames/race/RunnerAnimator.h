#pragma once
#include <string>

#include "components/entity/StateMachineBehaviour4DotX.h"
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "framework/CallbackTypes.h"
#include "minigames/race/RaceTypes.h"

namespace NORVA {

// The runner model's animator wrapper: sets the integer "State" and the float
// "Speed", returns to running when the run blend state is entered, and relays
// the model's animation events.
class RunnerAnimator : public engine::Script {
    ENGINE_TYPE(RunnerAnimator, engine::Script)
public:
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<StateMachineBehaviour4DotX> mAnimatorStateMachine;
    ED_Void OnPoseEnding;
    ED_Void OnAniFinish;

    // Takes the model's animator and watches its state entries (idempotent;
    // also run when the component wakes).
    void Init();

    // Sets an integer parameter. False without an animator, or when
    // `canOverplay` is false and layer 0 is already playing (or moving to) a
    // state of that name.
    bool SetAnimatorByParam(const std::string& name, int value, bool canOverplay);
    bool SetAnimatorByParam(const std::string& name, float value);
    void SetSpeed(float speed);

    // Animation events.
    void PoseEnding(std::string param);
    void AniFinish(std::string param);

    void OnAnimatorStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex);

protected:
    void Awake() override;

private:
    bool mInited = false;
};

}  // namespace NORVA
