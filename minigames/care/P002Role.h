#pragma once
#include <array>
#include <string>

#include "characters/PrinceRole.h"
#include "components/effects/RandomIdleController.h"
#include "components/entity/StateMachineBehaviour4DotX.h"
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace NORVA {

class DragObject;

// A prince of the horse dress-up scene: the prince role with turning by
// horizontal drags, animation-event receivers, an animator hook that puts
// the integer "DressType" back to 0 whenever "aniIdle" is entered, and
// animator queries. The idle timer of the model (from the scene data) is
// switched off; its trigger does nothing.
class P002Role : public PrinceRole {
    ENGINE_TYPE(P002Role, PrinceRole)
public:
    static inline const std::string kIdleState = "aniIdle";
    static inline const std::string kDressTypeParam = "DressType";
    static inline const std::array<std::string, 6> kPoseNames{"aniQueer", "aniHope",   "aniYield",
                                                              "aniWow",   "aniAkimbo", "aniThinking"};

    P002Role() = default;

    // PrinceRole::Replace with the prince key "1002".
    static P002Role* Replace(engine::GameObject* go);

    void SuperAwake() override;
    void SuperStart() override;
    void SuperDestroy() override;

    // Animation-event receivers: raise OnPoseEnding / OnAniFinish.
    void PoseEnding(const std::string& param);
    void AniFinish(const std::string& param);
    // The layer's current state, or during a transition the current or the
    // next one, has the name; false without an animator.
    bool IsPlaying(const std::string& name, int layerIndex) const;
    // Sets the animator integer `name`; false without an animator, or when
    // `canOverplay` is false and the state of that name is playing.
    bool SetAnimatorByParam(const std::string& name, int value, bool canOverplay);
    // Back to the initial yaw in 0.6 s.
    void ResetLookAt();
    // The idle timer's trigger: deliberately empty.
    void RandomAnimation() {}

    engine::Event<void()> OnPoseEnding;
    engine::Event<void()> OnAniFinish;

    engine::Animator* GetAnimator() const { return mAnimator.Get(); }
    float GetRoleAngle() const { return mRoleAngle; }

private:
    void OnAnimatorStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layerIndex);
    bool OnTouchSelfBegin(DragObject* sender);
    bool OnMoveSelf(DragObject* sender, engine::Vector2 delta);
    bool OnTouchSelfEnd(DragObject* sender);

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<StateMachineBehaviour4DotX> mStateEvents;
    engine::Ref<RandomIdleController> mRandomIdleController;
    float mRoleAngle = 0.0f;
    float mOrginAngle = 0.0f;
};

}  // namespace NORVA
