/*
 * Turns a button click and the release of the back key into the same call, OnClickBack, which
 * picks who carries out the scene change.
 */
#include "minigames/care/HubReturnButton.h"

#include "engine/runtime/Input.h"
#include "engine/ui/UIButton.h"
#include "shell/loading/LoadingScene.h"
#include "shell/pages/PBase.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(HubReturnButton)

void HubReturnButton::Reflect(engine::TypeBuilder<HubReturnButton>& b) {
    b.Method("OnClickBack", &HubReturnButton::OnClickBack);
}

void HubReturnButton::Start() {
    if (auto* button = GetComponent<engine::UIButton>())
        engine::EventDelegate::Add(button->onClick, this, "OnClickBack");
}

void HubReturnButton::LateUpdate() {
    // Ignored while a load is under way, so that a second change does not start on top of it.
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && !LoadingScene::IsLoading) OnClickBack();
}

void HubReturnButton::OnClickBack() {
    if (PBase* page = PBase::Instance()) {
        page->GotoScene(kHubSceneName, PBase::kLoadingSceneName);
        return;
    }
    LoadingScene::GotoScene(kHubSceneName, PBase::kLoadingSceneName, PBase::kSceneFadeTime);
}

}  // namespace NORVA
