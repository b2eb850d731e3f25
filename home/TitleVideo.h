#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shell/pages/PBase.h"

namespace NORVA {

class DragObject;
class RootAnimationReceiver;

// The intro cut-scene page: starts the story's three timelines, opens and
// closes its eight speech bubbles on the story's events, switches the
// princess's spring bones on 1.5 s into the story and leaves for the map hub
// at the end or on Skip.
class TitleVideo : public PBase {
    ENGINE_TYPE(TitleVideo, PBase)
public:
    static constexpr int kTalkCount = 8;
    static constexpr float kSpringDelay = 1.5f;

    TitleVideo() = default;

    void InitHudEvents();
    void StartMovie();
    void OnClickSkip();
    bool OnControlLayer(DragObject* sender);
    void Finish();
    void ShowTalkDialog(int talkIndex);
    void HideTalkDialog(int talkIndex);
    void OnEnableSpringSkeleton();

    std::vector<engine::Ref<engine::GameObject>> mTalkDialogList;
    int mTalkIndex = 0;
    bool mCanTouchLayer = false;
    engine::Ref<RootAnimationReceiver> mPrinceAnimationReceiver;

protected:
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    PageNumber GetPageNum() override { return PageNumber::TitleVideo; }

private:
    engine::GameObject* FindUnderUIRoot(const std::string& name) const;
    engine::GameObject* ArtChild(const std::string& name) const;
};

}  // namespace NORVA
