#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

using EventSMB4DotX =
    engine::Event<void(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layerIndex)>;

// Watches every layer of the object's animator and raises one enter or
// update per layer each frame, and the exit of a state left by a transition
// (with its record from when the transition began) in the first frame after
// the transition, before that frame's update.
class StateMachineBehaviour4DotX : public engine::Script {
    ENGINE_TYPE(StateMachineBehaviour4DotX, engine::Script)
public:
    StateMachineBehaviour4DotX() = default;

    virtual void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layerIndex);
    virtual void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layerIndex);
    virtual void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layerIndex);

    EventSMB4DotX onStateEnter;
    EventSMB4DotX onStateUpdate;
    EventSMB4DotX onStateExit;

protected:
    void Start() override;
    void Update() override;

    engine::Ref<engine::Animator> mAnimator;
    std::vector<int32_t> mLayerLastStateNameHash;
    std::vector<engine::AnimatorStateInfo> mLayerLastStateInfos;
    std::vector<bool> mLayerStateIsInTranslated;
};

}  // namespace NORVA
