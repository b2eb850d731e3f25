#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

class StateMachineBehaviour4DotX;

// The training horse's bridge between its animator and the scene: it watches
// the base layer's states and turns entering and leaving them into animator
// parameters and training events.
//
//   entering a waiting state ("aniStandStay", "aniHoofStay", "aniLoopStay"):
//       eEnableTouchNodeManager, "Progress" 2 (and for "aniLoopStay" layer 1
//       fades in over 0.2 s);
//   entering a lose state: "Progress" 1;
//   leaving a lose state: "Progress" 1, eTrainingFailure;
//   leaving "aniHappy": eFinish after phase 3, else eTrainingSuccess; then
//       "TrainingType" + 1 and "Progress" 1;
//   leaving "aniLoopStay": layer 1 off at once.
class P006HorseAnimator : public engine::Script {
    ENGINE_TYPE(P006HorseAnimator, engine::Script)
public:
    enum class E_P006HorseAniType : int {
        eNone = 0,
        eEnableTouchNodeManager = 1,
        eDisenableTouchNodeManager = 2,
        eTrainingFailure = 3,
        eTrainingSuccess = 4,
        eFinish = 5,
    };
    using AniCallBack = engine::Event<void(E_P006HorseAniType aniType)>;

    static inline const std::string kTrainingType = "TrainingType";
    static inline const std::string kProgress = "Progress";
    static inline const std::string kStandStay = "aniStandStay";
    static inline const std::string kHoofStay = "aniHoofStay";
    static inline const std::string kLoopStay = "aniLoopStay";
    static inline const std::string kStandLose = "aniStandLose";
    static inline const std::string kHoofLose = "aniHoofLose";
    static inline const std::string kLoopLose = "aniLoopLose";
    static inline const std::string kHappy = "aniHappy";
    static constexpr int kLoopLayer = 1;
    static constexpr float kLoopLayerFadeTime = 0.2f;
    static constexpr int kLastPhase = 3;

    P006HorseAnimator() = default;
    ~P006HorseAnimator() override;

    void OnAnimatorStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex);
    void OnAnimatorStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex);
    // False without an animator, or when `canOverplay` is false and the base
    // layer plays or enters a state named `name`; else sets the integer
    // parameter and answers true.
    bool SetAnimatorByParam(const std::string& name, int value, bool canOverplay);

    engine::Animator* GetAnimator() const { return mAnimator.Get(); }
    // The id of the layer-1 weight tween.
    std::string LoopLayerTweenId() const;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<StateMachineBehaviour4DotX> mAnimatorStateMachine;
    AniCallBack onAniCallBack;

protected:
    void Awake() override;

private:
    void SetParam(const std::string& name, int value);
    void Raise(E_P006HorseAniType aniType);
};

}  // namespace NORVA
