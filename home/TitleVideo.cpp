/*
 * Finds the cut-scene's objects by name, plays its three animators and keeps the prince's
 * RootAnimationReceiver as the link back to the story. Waking wires the Skip button and collects
 * the bubbles; starting plays the music and switches the spring skeletons off; loading starts the
 * movie and schedules their return. StartMovie must run before the spring and resume steps can
 * have an effect, since it fills the receiver they share. Skip and the normal end both leave
 * through Finish.
 */
#include "home/TitleVideo.h"

#include <string>

#include "components/drag/DragObject.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIButton.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/sound/SoundTemplate.h"
#include "home/RootAnimationReceiver.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(TitleVideo)

void TitleVideo::Reflect(engine::TypeBuilder<TitleVideo>& b) {
    // Invoke and EventDelegate::Add refer to methods by these strings, so renaming "OnClickSkip"
    // or "OnEnableSpringSkeleton" means changing the callers' strings too.
    b.Method("OnClickSkip", &TitleVideo::OnClickSkip);
    b.Method("OnEnableSpringSkeleton", &TitleVideo::OnEnableSpringSkeleton);
    b.Method("StartMovie", &TitleVideo::StartMovie);
    b.Method("Finish", &TitleVideo::Finish);
    b.Method("ShowTalkDialog", &TitleVideo::ShowTalkDialog);
    b.Method("HideTalkDialog", &TitleVideo::HideTalkDialog);
}

engine::GameObject* TitleVideo::FindUnderUIRoot(const std::string& name) const {
    engine::GameObject* root = engine::GameObject::Find(kUIRootName);
    if (!root) return nullptr;
    return QDUtils::FindGameObjectByNameInAllChildren(root, name);
}

// Transform::Find does the lookup from "Art" itself, unlike FindUnderUIRoot, which searches
// through all children.
engine::GameObject* TitleVideo::ArtChild(const std::string& name) const {
    engine::GameObject* art = engine::GameObject::Find("Art");
    if (!art) return nullptr;
    engine::Transform* child = art->GetTransform()->Find(name);
    return child ? child->GetGameObject() : nullptr;
}

void TitleVideo::SuperAwake() {
    PBase::SuperAwake();
    InitHudEvents();
}

void TitleVideo::InitHudEvents() {
    if (engine::GameObject* skip = FindUnderUIRoot("SkipBtn")) {
        if (auto* button = skip->GetComponent<engine::UIButton>())
            engine::EventDelegate::Add(button->onClick, this, "OnClickSkip");
    } else {
        engine::Debug::LogWarning("TitleVideo: no SkipBtn");
    }
    if (engine::GameObject* layer = FindUnderUIRoot("ControlLayer")) {
        if (auto* drag = layer->GetComponent<DragObject>()) drag->OnClick.Add(this, &TitleVideo::OnControlLayer);
    }
    // Clearing first keeps a repeated call from appending a second set. A bubble that is not found
    // still takes its slot, so index 3 keeps meaning "talk_3" even when "talk_2" is absent.
    mTalkDialogList.clear();
    for (int i = 0; i < kTalkCount; ++i) mTalkDialogList.emplace_back(FindUnderUIRoot("talk_" + std::to_string(i)));
}

void TitleVideo::SuperStart() {
    PBase::SuperStart();
    if (const SoundTemplate* row = SoundTemplate::Tem("BGM:Homepage")) QDSound2D::PlayBackgroundMusic(row->Name, 1.0f);
    if (engine::GameObject* princess =
            QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find("Art"), "princess")) {
        // The skeletons start switched off; OnEnableSpringSkeleton asks the receiver to turn them
        // on later.
        for (SpringSkeleton* s : princess->GetComponentsInChildren<SpringSkeleton>(true)) s->SetEnable(false);
    }
}

void TitleVideo::OnLoaded() {
    PBase::OnLoaded();
    StartMovie();
    // The delay counts from here, after StartMovie has stored the receiver that the delayed call
    // needs.
    Invoke("OnEnableSpringSkeleton", kSpringDelay);
}

void TitleVideo::StartMovie() {
    const std::pair<const char*, const char*> roots[] = {
        {"PrinceRoot", "PrinceMove"}, {"PrincessRoot", "PrincessMove"}, {"HorseRoot", "HorseMove"}};
    for (const auto& [name, state] : roots) {
        engine::GameObject* root = ArtChild(name);
        if (!root) {
            engine::Debug::LogWarning(std::string("TitleVideo: no ") + name + " under Art");
            // One missing root costs only its own animation; the others still play.
            continue;
        }
        if (auto* animator = root->GetComponent<engine::Animator>()) animator->Play(state);
    }
    engine::GameObject* prince = ArtChild("PrinceRoot");
    mPrinceAnimationReceiver =
        engine::Ref<RootAnimationReceiver>(prince ? prince->GetComponent<RootAnimationReceiver>() : nullptr);
    // The receiver takes its switch as text, "false" here and "true" once kSpringDelay has passed.
    if (RootAnimationReceiver* r = mPrinceAnimationReceiver.Get()) r->SetPrincessSpringSkeleton("false");
}

void TitleVideo::OnEnableSpringSkeleton() {
    if (RootAnimationReceiver* r = mPrinceAnimationReceiver.Get()) r->SetPrincessSpringSkeleton("true");
}

void TitleVideo::OnClickSkip() { Finish(); }

bool TitleVideo::OnControlLayer(DragObject*) { return false; }

void TitleVideo::Finish() { GotoScene(PageNumberName(PageNumber::Main), kLoadingSceneName); }

void TitleVideo::ShowTalkDialog(int talkIndex) {
    // With the eight slots made at wake-up, 0 to 7 pass and -1 or 8 is refused before any state
    // changes. Before InitHudEvents the list is empty, so every index is refused.
    if (talkIndex < 0 || talkIndex >= static_cast<int>(mTalkDialogList.size())) {
        engine::Debug::LogWarning("ShowTalkDialog: no bubble " + std::to_string(talkIndex));
        return;
    }
    mCanTouchLayer = true;
    mTalkIndex = talkIndex;
    if (engine::GameObject* bubble = mTalkDialogList[talkIndex].Get()) bubble->SetActive(true);
}

void TitleVideo::HideTalkDialog(int talkIndex) {
    if (talkIndex < 0 || talkIndex >= static_cast<int>(mTalkDialogList.size())) {
        engine::Debug::LogWarning("HideTalkDialog: no bubble " + std::to_string(talkIndex));
        return;
    }
    mCanTouchLayer = false;
    if (engine::GameObject* bubble = mTalkDialogList[talkIndex].Get()) bubble->SetActive(false);
    // Closing a bubble tells the prince's receiver to resume, even if the bubble object itself is
    // gone.
    if (RootAnimationReceiver* r = mPrinceAnimationReceiver.Get()) r->Resume();
}

void TitleVideo::SuperDestroy() {
    PBase::SuperDestroy();
    QDSound2D::StopAllEffect();
}

}  // namespace NORVA
