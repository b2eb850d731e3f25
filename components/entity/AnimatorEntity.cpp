/*
 * Starts animator states by name and polls the animator each frame to learn when they are over.
 * PlayAnimation records the name for its layer and turns the polling on; Update compares the
 * recorded names with the animator's current and next states and passes finished layers to
 * ReportCompleted, which tells the listeners. The per-layer vectors share one length, which
 * FitLayers matches to the animator's layer count before they are indexed.
 */
#include "components/entity/AnimatorEntity.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(AnimatorEntity)

void AnimatorEntity::Reflect(engine::TypeBuilder<AnimatorEntity>& b) {
    b.Method("OnDelayPlayAnimation", &AnimatorEntity::OnDelayPlayAnimation);
    b.Copy(&AnimatorEntity::mAniOverProgress);
}

void AnimatorEntity::Awake() { InitAnimator(); }

void AnimatorEntity::InitAnimator() {
    mAnimator = GetComponent<engine::Animator>();
    const size_t layers = mAnimator ? static_cast<size_t>(mAnimator->GetLayerCount()) : 0;
    mLastStateName.assign(layers, std::string());
    mLayerStateIsInTranslated.assign(layers, false);
    mLastAnimatorStateInfo.assign(layers, engine::AnimatorStateInfo{});
}

void AnimatorEntity::FitLayers() {
    // The animator may get its controller after this component woke.
    engine::Animator* a = mAnimator.Get();
    if (!a) return;
    const size_t layers = static_cast<size_t>(a->GetLayerCount());
    // When the count differs, layers that remain keep their names and flags, and added ones start
    // with an empty name.
    if (mLastStateName.size() == layers) return;
    mLastStateName.resize(layers);
    mLayerStateIsInTranslated.resize(layers, false);
    mLastAnimatorStateInfo.resize(layers);
}

// During a transition both the state being left and the one being entered count as playing.
bool AnimatorEntity::IsPlaying(const std::string& name, int layerIndex) const {
    engine::Animator* a = mAnimator.Get();
    if (!a) return false;
    if (a->IsInTransition(layerIndex))
        return a->GetCurrentAnimatorStateInfo(layerIndex).IsName(name) ||
               a->GetNextAnimatorStateInfo(layerIndex).IsName(name);
    return a->GetCurrentAnimatorStateInfo(layerIndex).IsName(name);
}

bool AnimatorEntity::PlayAnimation(const std::string& name, float transitionDuration, int loopCount,
                                   float aniOverProgress, bool canOverplay, int layerIndex) {
    engine::Animator* a = mAnimator.Get();
    if (!a) return false;
    if (!canOverplay && IsPlaying(name, 0)) return false;
    FitLayers();
    if (layerIndex < 0 || layerIndex >= static_cast<int>(mLastStateName.size())) return false;
    // A repeat of the last name started on this layer restarts that state from time 0 instead of
    // blending it into itself.
    if (mLastStateName[layerIndex] == name) {
        a->Play(name, layerIndex, 0.0f);
    } else {
        a->CrossFade(name, transitionDuration);
    }
    mLastStateName[layerIndex] = name;
    mAniOverProgress = aniOverProgress;
    mLoopCount = loopCount;
    mOpenStateTest = true;
    // A flag left over from the previous state would make Update report the new one as completed
    // at the first frame without a transition.
    mLayerStateIsInTranslated[layerIndex] = false;
    return true;
}

void AnimatorEntity::StopAnimation() {
    if (!mAnimator) return;
}

void AnimatorEntity::DelayPlayAnimation(float delay, const std::string& name) {
    mDelayAniName = name;
    Invoke("OnDelayPlayAnimation", delay);
}

void AnimatorEntity::OnDelayPlayAnimation() { PlayAnimation(mDelayAniName, 0.1f, 1, 1.0f, true, 0); }

void AnimatorEntity::PauseAnimation() {
    if (engine::Animator* a = mAnimator.Get()) a->SetSpeed(0.0f);
}

void AnimatorEntity::ResumeAnimation() {
    if (engine::Animator* a = mAnimator.Get()) a->SetSpeed(1.0f);
}

void AnimatorEntity::ReportCompleted(int layer) {
    engine::Ref<AnimatorEntity> self(this);
    // Lowered before the handlers run, so an exit is reported once and a state started by a
    // handler begins with a clear flag.
    mLayerStateIsInTranslated[layer] = false;
    const std::string name = mLastStateName[layer];  // handlers may start another state
    OnAnimationCompleted.Invoke();
    if (!self.Get()) return;
    OnAnimationCompletedWithName.Invoke(name, this);
    if (!self.Get()) return;
    OnNotifyAnimationCompleted(name);
}

void AnimatorEntity::Update() {
    engine::Ref<AnimatorEntity> self(this);
    OnPreTick();
    if (!self.Get()) return;
    if (mOpenStateTest && mAnimator) {
        FitLayers();
        for (size_t i = 0; i < mLastStateName.size(); ++i) {
            engine::Animator* a = mAnimator.Get();
            // Checked on every pass, because a handler may have removed the animator or changed
            // the number of layers.
            if (!a || i >= mLastStateName.size()) break;
            const int layer = static_cast<int>(i);
            const engine::AnimatorStateInfo current = a->GetCurrentAnimatorStateInfo(layer);
            if (a->IsInTransition(layer)) {
                // Nothing to note if the exit is already marked or the blend leads into the
                // recorded state. Otherwise, if the recorded state is the current one, the
                // animator is leaving it, and the mark waits for the transition to end.
                if (mLayerStateIsInTranslated[i] || a->GetNextAnimatorStateInfo(layer).IsName(mLastStateName[i]))
                    continue;
                mLastAnimatorStateInfo[i] = current;
                if (current.IsName(mLastStateName[i])) mLayerStateIsInTranslated[i] = true;
                continue;
            }
            bool completed = false;
            if (mLayerStateIsInTranslated[i]) {
                // The transition out has ended, so the state is over whatever normalized time it
                // had reached.
                completed = true;
            } else {
                // With mAniOverProgress 1 and mLoopCount 2, the state counts as completed once its
                // normalized time passes 2, after two full runs.
                completed = current.IsName(mLastStateName[i]) &&
                            current.normalizedTime > mAniOverProgress * static_cast<float>(mLoopCount);
            }
            if (completed) {
                ReportCompleted(layer);
                // A handler may have destroyed this component, in which case neither the loop nor
                // OnTick may go on.
                if (!self.Get()) return;
            }
        }
    }
    OnTick();
}

}  // namespace NORVA
