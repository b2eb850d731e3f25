/*
 * Drives the training horse by answering its animator's state changes. Awake hooks the state
 * machine component on the same object; each base-layer enter or exit then writes integers back to
 * the animator, raises onAniCallBack, or does both. Listeners may destroy this object while they
 * run, so code that goes on after a raise first checks a Ref to itself.
 */
#include "minigames/care/P006HorseAnimator.h"

#include "components/entity/StateMachineBehaviour4DotX.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "framework/GameUtils.h"

namespace NORVA {

using engine::Animator;
using engine::AnimatorStateInfo;

ENGINE_IMPLEMENT_TYPE_EMPTY(P006HorseAnimator)

P006HorseAnimator::~P006HorseAnimator() = default;

void P006HorseAnimator::Awake() {
    engine::GameObject* go = GetGameObject();
    mAnimator = go->GetComponent<Animator>();
    // A missing animator is only logged: the hooks below are still added, and SetParam then does
    // nothing.
    if (!mAnimator.Get()) engine::Debug::LogError("P006HorseAnimator: no animator on " + go->GetName());
    StateMachineBehaviour4DotX* machine = go->AddComponent<StateMachineBehaviour4DotX>();
    mAnimatorStateMachine = machine;
    machine->onStateEnter.Add(this, &P006HorseAnimator::OnAnimatorStateEnter);
    machine->onStateExit.Add(this, &P006HorseAnimator::OnAnimatorStateExit);
}

// The fade's start and its Kill both build the id here and must get the same text, so the object's
// name has to stay unchanged between them.
std::string P006HorseAnimator::LoopLayerTweenId() const { return GetGameObject()->GetName() + "LoopLayerWeight"; }

void P006HorseAnimator::SetParam(const std::string& name, int value) {
    if (Animator* a = mAnimator.Get()) a->SetInteger(name, value);
}

void P006HorseAnimator::Raise(E_P006HorseAniType aniType) { onAniCallBack.Invoke(aniType); }

void P006HorseAnimator::OnAnimatorStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    // The same events can come from other layers, such as the loop layer 1; only layer 0 carries
    // the training flow.
    if (layerIndex != 0) return;
    const engine::Ref<P006HorseAnimator> self(this);
    if (stateInfo.IsName(kStandLose) || stateInfo.IsName(kHoofLose) || stateInfo.IsName(kLoopLose)) {
        SetParam(kProgress, 1);
    } else if (stateInfo.IsName(kStandStay) || stateInfo.IsName(kHoofStay)) {
        // Listeners run before the write, so "Progress" ends at 2 even if one of them sets it.
        Raise(E_P006HorseAniType::eEnableTouchNodeManager);
        if (self.Get()) SetParam(kProgress, 2);
    } else if (stateInfo.IsName(kLoopStay)) {
        Raise(E_P006HorseAniType::eEnableTouchNodeManager);
        if (!self.Get()) return;
        SetParam(kProgress, 2);
        if (!animator) return;
        // The fade outlives this call, so its lambdas hold a Ref and check it on each use.
        const engine::Ref<Animator> target(animator);
        engine::TweenEngine::Main()
            .To<float>([target] { return target.Get() ? target.Get()->GetLayerWeight(kLoopLayer) : 0.0f; },
                       [target](float w) {
                           if (Animator* a = target.Get()) a->SetLayerWeight(kLoopLayer, w);
                       },
                       1.0f, kLoopLayerFadeTime)
            .SetEase(engine::Ease::OutExpo)
            .SetId(LoopLayerTweenId());
    }
}

void P006HorseAnimator::OnAnimatorStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    if (layerIndex != 0) return;
    if (stateInfo.IsName(kHappy)) {
        // Read before the raise, so a listener cannot alter the phase being judged. Phase 1 gives
        // eTrainingSuccess and then "TrainingType" 2; phase 3 gives eFinish and then 4.
        const int t = animator ? animator->GetInteger(kTrainingType) : 0;
        const engine::Ref<P006HorseAnimator> self(this);
        Raise(t == kLastPhase ? E_P006HorseAniType::eFinish : E_P006HorseAniType::eTrainingSuccess);
        if (!self.Get()) return;
        SetParam(kTrainingType, t + 1);
        SetParam(kProgress, 1);
    } else if (stateInfo.IsName(kStandLose) || stateInfo.IsName(kHoofLose) || stateInfo.IsName(kLoopLose)) {
        // Written before the raise, so nothing here touches the object once listeners have run.
        SetParam(kProgress, 1);
        Raise(E_P006HorseAniType::eTrainingFailure);
    } else if (stateInfo.IsName(kLoopStay)) {
        // A fade-in still running would raise the weight again after this.
        engine::TweenEngine::Main().Kill(LoopLayerTweenId());
        if (animator) animator->SetLayerWeight(kLoopLayer, 0.0f);
    }
}

// `name` serves as both the state to look for and the parameter to set, so the playing check
// matters only where the two share a name.
bool P006HorseAnimator::SetAnimatorByParam(const std::string& name, int value, bool canOverplay) {
    Animator* a = mAnimator.Get();
    if (!a) return false;
    if (!canOverplay && GameUtils::IsPlaying(a, name, 0)) return false;
    a->SetInteger(name, value);
    return true;
}

}  // namespace NORVA
