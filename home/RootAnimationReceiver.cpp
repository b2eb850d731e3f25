#include "home/RootAnimationReceiver.h"

#include <algorithm>
#include <cctype>

#include "components/spring/SpringSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "framework/Common.h"
#include "home/TitleVideo.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RootAnimationReceiver)

void RootAnimationReceiver::Reflect(engine::TypeBuilder<RootAnimationReceiver>& b) {
    b.Method("PlaySound", &RootAnimationReceiver::PlaySound);
    b.Method("PlayPrinceAni", &RootAnimationReceiver::PlayPrinceAni);
    b.Method("PlayPrincessAni", &RootAnimationReceiver::PlayPrincessAni);
    b.Method("PlayHorseAni", &RootAnimationReceiver::PlayHorseAni);
    b.Method("TriggerPrinceAnimator", &RootAnimationReceiver::TriggerPrinceAnimator);
    b.Method("TriggerPrincessAnimator", &RootAnimationReceiver::TriggerPrincessAnimator);
    b.Method("TriggerHorseAnimator", &RootAnimationReceiver::TriggerHorseAnimator);
    b.Method("ShowTalkDialog", &RootAnimationReceiver::ShowTalkDialog);
    b.Method("HideTalkDialog", &RootAnimationReceiver::HideTalkDialog);
    b.Method("SetPrincessSpringSkeleton", &RootAnimationReceiver::SetPrincessSpringSkeleton);
    b.Method("GotoNextScene", &RootAnimationReceiver::GotoNextScene);
    b.Method("PlayEffect", &RootAnimationReceiver::PlayEffect);
    b.Method("Pause", &RootAnimationReceiver::Pause);
    b.Method("Resume", &RootAnimationReceiver::Resume);
    b.Field("princeAnimator", &RootAnimationReceiver::princeAnimator);
    b.Field("princessAnimator", &RootAnimationReceiver::princessAnimator);
    b.Field("horseAnimator", &RootAnimationReceiver::horseAnimator);
    b.Field("princeRootAnimator", &RootAnimationReceiver::princeRootAnimator);
    b.Field("princessRootAnimator", &RootAnimationReceiver::princessRootAnimator);
    b.Field("horseRootAnimator", &RootAnimationReceiver::horseRootAnimator);
}

void RootAnimationReceiver::Start() {
    engine::GameObject* page = engine::GameObject::Find("PBase");
    mTitleVideoScene = engine::Ref<TitleVideo>(page ? page->GetComponent<TitleVideo>() : nullptr);
}

TitleVideo* RootAnimationReceiver::Page() { return mTitleVideoScene.Get(); }

void RootAnimationReceiver::PlaySound(const std::string& soundKey) { Common::PlaySoundEffect(soundKey); }

void RootAnimationReceiver::PlayPrinceAni(const std::string& state) {
    if (auto* a = princeAnimator.Get()) a->CrossFade(state, kCrossFade);
}
void RootAnimationReceiver::PlayPrincessAni(const std::string& state) {
    if (auto* a = princessAnimator.Get()) a->CrossFade(state, kCrossFade);
}
void RootAnimationReceiver::PlayHorseAni(const std::string& state) {
    if (auto* a = horseAnimator.Get()) a->CrossFade(state, kCrossFade);
}

// Cross-fades the animator on the parent object of `animator`'s object.
void RootAnimationReceiver::CrossFadeParent(engine::Animator* animator, const std::string& state) {
    if (!animator) return;
    engine::Transform* parent = animator->GetTransform()->GetParent();
    if (!parent) return;
    if (auto* a = parent->GetGameObject()->GetComponent<engine::Animator>()) a->CrossFade(state, kCrossFade);
}
void RootAnimationReceiver::TriggerPrinceAnimator(const std::string& state) {
    CrossFadeParent(princeAnimator.Get(), state);
}
void RootAnimationReceiver::TriggerPrincessAnimator(const std::string& state) {
    CrossFadeParent(princessAnimator.Get(), state);
}
void RootAnimationReceiver::TriggerHorseAnimator(const std::string& state) {
    CrossFadeParent(horseAnimator.Get(), state);
}

void RootAnimationReceiver::ShowTalkDialog(int talkIndex) {
    if (TitleVideo* page = Page()) page->ShowTalkDialog(talkIndex);
}
void RootAnimationReceiver::HideTalkDialog(int talkIndex) {
    if (TitleVideo* page = Page()) page->HideTalkDialog(talkIndex);
}

void RootAnimationReceiver::SetPrincessSpringSkeleton(const std::string& enable) {
    std::string lower = enable;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "true" && lower != "false") {
        engine::Debug::LogWarning("SetPrincessSpringSkeleton: not a boolean: " + enable);
        return;
    }
    engine::Animator* animator = princessAnimator.Get();
    if (!animator) return;
    for (SpringSkeleton* s : animator->GetGameObject()->GetComponentsInChildren<SpringSkeleton>(true))
        s->SetEnable(lower == "true");
}

void RootAnimationReceiver::GotoNextScene() {
    if (TitleVideo* page = Page()) page->Finish();
}

void RootAnimationReceiver::PlayEffect(const std::string&) {}
void RootAnimationReceiver::Pause() {}
void RootAnimationReceiver::Resume() {}

}  // namespace NORVA
