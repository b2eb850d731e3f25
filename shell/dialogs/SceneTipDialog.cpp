/*
 * Offers the player a jump to a given mini game. ShowDialog creates the popup, stores the current
 * page and the target, starts the show and sets the text key from the target's page name. The yes
 * button passes that same name to the page's scene change, while the other two hide and destroy
 * the popup.
 */
#include "shell/dialogs/SceneTipDialog.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIButton.h"
#include "framework/progress/GameProgressData.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "shell/dialogs/DialogSupport.h"
#include "shell/widgets/LabelAdapter.h"
#include "shell/pages/PBase.h"

namespace NORVA {

engine::Ref<SceneTipDialog> SceneTipDialog::s_instance;

ENGINE_IMPLEMENT_TYPE(SceneTipDialog)

void SceneTipDialog::Reflect(engine::TypeBuilder<SceneTipDialog>& b) {
    b.Method("OnButtonClick", &SceneTipDialog::OnButtonClick);
    b.Method("ad", &SceneTipDialog::ad);
    b.Method("adcall", &SceneTipDialog::adcall);
}

SceneTipDialog* SceneTipDialog::GetInstance() { return s_instance.Get(); }

SceneTipDialog* SceneTipDialog::ShowDialog(PBase* cur, PageNumber nextGame) {
    SceneTipDialog* dlg = DialogSupport::InstantiateUnderUIRoot<SceneTipDialog>(kTemplatePath);
    if (!dlg) return nullptr;
    dlg->curGame = cur;
    dlg->nextMiniGame = nextGame;
    dlg->Show({}, PopupMode::ScaleOutbackWithAlpha);
    if (LabelAdapter* label = dlg->GetComponentInChildren<LabelAdapter>(true)) {
        // The key must be in place before Reset is called on the label.
        label->stringKey = "SceneTipContent_" + PageNumberName(nextGame);
        label->Reset();
    }
    return dlg;
}

// Replaces the base Start, so SuperStart is not called for this dialog.
void SceneTipDialog::Start() { s_instance = this; }

void SceneTipDialog::OnButtonClick() {
    const std::string name = DialogSupport::CurrentButtonName();
    if (name == "YesBtn") {
        if (PBase* page = curGame.Get()) page->GotoScene(PageNumberName(nextMiniGame), PBase::kLoadingSceneName);
    } else if (name == "NoBtn" || name == "Close") {
        // Destroys the object after the hide, as ShowDialog instantiates a new one each time.
        Hide({}, true);
    }
}

void SceneTipDialog::ad() {
    engine::PlayerPrefs::SetString("rewarded", "single");
    TolvaneAdsManager::showRewardedVideoAdTolvane();
}

void SceneTipDialog::adcall() { GameProgressData::Instance()->ChangeCoins(500); }

}  // namespace NORVA
