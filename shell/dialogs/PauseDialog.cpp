/*
 * Puts the race's pause popup on screen and routes its two buttons: one leaves through the page's
 * scene change, the other hides the popup and reports to the caller only once the hide tween has
 * ended.
 */
#include "shell/dialogs/PauseDialog.h"

#include "shell/dialogs/DialogSupport.h"
#include "shell/pages/PMiniGame.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(PauseDialog)

void PauseDialog::Reflect(engine::TypeBuilder<PauseDialog>& b) {
    b.Method("OnButtonClick", &PauseDialog::OnButtonClick);
}

PauseDialog* PauseDialog::ShowDialog(PMiniGame* cur, std::function<void(int)> callback) {
    PauseDialog* dlg = DialogSupport::InstantiateUnderUIRoot<PauseDialog>(kTemplatePath);
    if (!dlg) return nullptr;
    dlg->curGame = cur;
    if (callback) dlg->clickCallback.Add(std::move(callback));
    dlg->Show({}, PopupMode::ScaleOutbackWithAlpha);
    return dlg;
}

void PauseDialog::OnButtonClick() {
    const std::string name = DialogSupport::CurrentButtonName();
    if (name == "MainScene") {
        if (PMiniGame* page = curGame.Get()) page->GotoScene("Main", PBase::kLoadingSceneName);
    } else if (name == "Resume") {
        // The lambda runs after the tween, so it looks the dialog up through a Ref; Hide destroys
        // the object only after this callback.
        engine::Ref<PauseDialog> self(this);
        Hide(
            [self]() {
                if (PauseDialog* d = self.Get()) d->clickCallback.Invoke(kResumed);
            },
            true);
    }
}

}  // namespace NORVA
