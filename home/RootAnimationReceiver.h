#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

class TitleVideo;

// Receives the intro story's animation events on the prince's root object:
// sounds, the characters' animations, the speech bubbles, the princess's
// spring bones and the end of the story.
class RootAnimationReceiver : public engine::Script {
    ENGINE_TYPE(RootAnimationReceiver, engine::Script)
public:
    static constexpr float kCrossFade = 0.1f;

    void Start() override;

    void PlaySound(const std::string& soundKey);
    void PlayPrinceAni(const std::string& state);
    void PlayPrincessAni(const std::string& state);
    void PlayHorseAni(const std::string& state);
    void TriggerPrinceAnimator(const std::string& state);
    void TriggerPrincessAnimator(const std::string& state);
    void TriggerHorseAnimator(const std::string& state);
    void ShowTalkDialog(int talkIndex);
    void HideTalkDialog(int talkIndex);
    // "true" or "false", letter case ignored; anything else is ignored.
    void SetPrincessSpringSkeleton(const std::string& enable);
    void GotoNextScene();
    void PlayEffect(const std::string& name);
    void Pause();
    void Resume();

    engine::Ref<engine::Animator> princeAnimator;
    engine::Ref<engine::Animator> princessAnimator;
    engine::Ref<engine::Animator> horseAnimator;
    engine::Ref<engine::Animator> princeRootAnimator;
    engine::Ref<engine::Animator> princessRootAnimator;
    engine::Ref<engine::Animator> horseRootAnimator;
    engine::Ref<TitleVideo> mTitleVideoScene;
    static inline bool isPause = false;

private:
    static void CrossFadeParent(engine::Animator* animator, const std::string& state);
    TitleVideo* Page();
};

}  // namespace NORVA
