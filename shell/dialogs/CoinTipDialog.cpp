/*
 * Draws one page from a short list, stores it in the progress data and hands over to the tip for
 * that page. SuperAwake prepares the list and JudgeFunction uses it, with the saved number
 * deciding between leaving for "P007", a new draw and showing the earlier choice again. The page
 * in curGame does the scene changes; without it they are left out.
 */
#include "shell/dialogs/CoinTipDialog.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "framework/progress/GameProgressData.h"
#include "shell/dialogs/DialogSupport.h"
#include "shell/pages/PMiniGame.h"
#include "shell/pages/PageNumber.h"
#include "shell/dialogs/SceneTipDialog.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(CoinTipDialog)

void CoinTipDialog::Reflect(engine::TypeBuilder<CoinTipDialog>& b) {
    b.Method("OnButtonClick", &CoinTipDialog::OnButtonClick);
    b.Copy(&CoinTipDialog::mRandomSceneList);
}

CoinTipDialog* CoinTipDialog::ShowDialog(PMiniGame* _game) {
    CoinTipDialog* dlg = DialogSupport::InstantiateUnderUIRoot<CoinTipDialog>(kTemplatePath);
    if (!dlg) return nullptr;
    dlg->Show({}, PopupMode::ScaleOutbackWithAlpha);
    dlg->curGame = _game;
    return dlg;
}

void CoinTipDialog::SuperAwake() {
    PopupBoxBase::SuperAwake();
    mRandomSceneList = {static_cast<int>(PageNumber::P001), static_cast<int>(PageNumber::P002),
                        static_cast<int>(PageNumber::P003), static_cast<int>(PageNumber::P006)};
    const int last = GameProgressData::Instance()->g_SaveRaceNeedScene;
    auto it = std::find(mRandomSceneList.begin(), mRandomSceneList.end(), last);
    // Removing the last drawn page keeps it from coming up twice in a row: after P003, the draw is
    // between P001, P002 and P006.
    if (it != mRandomSceneList.end()) mRandomSceneList.erase(it);
}

void CoinTipDialog::Start() { Hide({}, true); }

void CoinTipDialog::OnButtonClick() {
    const std::string name = DialogSupport::CurrentButtonName();
    if (name == "Close" || name == "Cancel") {
        Hide({}, true);
    } else if (name == "BackMap") {
        if (PMiniGame* page = curGame.Get()) page->GotoScene("P007", PBase::kLoadingSceneName);
    }
}

void CoinTipDialog::JudgeFunction() {
    GameProgressData* progress = GameProgressData::Instance();
    const int r = progress->GetRaceNeedScene();
    if (r == 1) {
        if (PMiniGame* page = curGame.Get()) page->GotoScene("P007", PBase::kLoadingSceneName);
        return;
    }
    if (r == 0 && !mRandomSceneList.empty()) {
        const int index = engine::Random::RangeInt(0, static_cast<int>(mRandomSceneList.size()));
        // The clamp holds the index inside the list, 0 to 2 for three candidates, whatever the
        // draw returns.
        const int chosen =
            mRandomSceneList[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(mRandomSceneList.size()) - 1))];
        // Two stores with different readers: JudgeFunction checks the first, and SuperAwake of the
        // next dialog leaves out the second.
        progress->SetRaceNeedScene(chosen);
        progress->g_SaveRaceNeedScene = chosen;
    }
    engine::Ref<CoinTipDialog> self(this);
    Hide(
        [self]() {
            if (CoinTipDialog* d = self.Get()) d->ShowRaceNeedSceneDialog();
        },
        true);
}

void CoinTipDialog::ShowRaceNeedSceneDialog() {
    // Read from the progress data, so a fresh draw and an earlier one take the same path.
    const int need = GameProgressData::Instance()->GetRaceNeedScene();
    SceneTipDialog::ShowDialog(curGame.Get(), static_cast<PageNumber>(need));
}

}  // namespace NORVA
