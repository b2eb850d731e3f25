/*
 * Polls the animator layer by layer and derives enter, update and exit calls from what changed
 * since the last frame. Start sizes three per-layer arrays, which Update uses to remember the last
 * state hash, the state being left and whether a transition was running. The virtual methods
 * forward to the public events, so an override that skips the base call silences the event.
 */
#include "components/entity/StateMachineBehaviour4DotX.h"

#include "engine/runtime/Debug.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(StateMachineBehaviour4DotX)

void StateMachineBehaviour4DotX::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                                              int layerIndex) {
    onStateEnter.Invoke(animator, info, layerIndex);
}

void StateMachineBehaviour4DotX::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                                               int layerIndex) {
    onStateUpdate.Invoke(animator, info, layerIndex);
}

void StateMachineBehaviour4DotX::OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                                             int layerIndex) {
    onStateExit.Invoke(animator, info, layerIndex);
}

void StateMachineBehaviour4DotX::Start() {
    mAnimator = GetComponent<engine::Animator>();
    // The arrays stay empty in this case, so Update's loop has nothing to visit.
    if (!mAnimator) {
        engine::Debug::LogError("StateMachineBehaviour4DotX: no animator on " + GetGameObject()->GetName());
        return;
    }
    const size_t layers = static_cast<size_t>(mAnimator->GetLayerCount());
    // The -1 stands for no state seen yet, which makes the first observed state raise an enter.
    mLayerLastStateNameHash.assign(layers, -1);
    mLayerLastStateInfos.assign(layers, engine::AnimatorStateInfo{});
    mLayerStateIsInTranslated.assign(layers, false);
}

void StateMachineBehaviour4DotX::Update() {
    engine::Ref<StateMachineBehaviour4DotX> self(this);
    for (size_t i = 0; i < mLayerLastStateNameHash.size(); ++i) {
        engine::Animator* a = mAnimator.Get();
        // Handlers run inside this loop and may destroy the animator or this script, so both are
        // checked again for each layer.
        if (!a || !self.Get()) return;
        const int layer = static_cast<int>(i);
        engine::AnimatorStateInfo observed;
        if (a->IsInTransition(layer)) {
            // The target state counts as current from the transition's first frame. Going from A
            // to B gives enter B, then update B while blending, then exit A and update B once the
            // blend is over.
            observed = a->GetNextAnimatorStateInfo(layer);
            if (!mLayerStateIsInTranslated[i]) {
                mLayerLastStateInfos[i] = a->GetCurrentAnimatorStateInfo(layer);
                mLayerStateIsInTranslated[i] = true;
            }
        } else {
            observed = a->GetCurrentAnimatorStateInfo(layer);
            if (mLayerStateIsInTranslated[i]) {
                mLayerStateIsInTranslated[i] = false;
                const engine::AnimatorStateInfo left = mLayerLastStateInfos[i];
                OnStateExit(a, left, layer);
                if (!self.Get() || !mAnimator.Get()) return;
            }
        }
        if (observed.nameHash != mLayerLastStateNameHash[i]) {
            mLayerLastStateNameHash[i] = observed.nameHash;
            OnStateEnter(a, observed, layer);
        } else {
            OnStateUpdate(a, observed, layer);
        }
    }
}

}  // namespace NORVA
