/*
 * Shows the help popup and reports once it has been dismissed. A reflected click handler reads the
 * pressed button's name and passes it to HandleButton, which starts the hide and leaves the
 * helpFinish notice to the hide's callback.
 */
#include "minigames/care/TrainingHelpDialog.h"

#include "engine/core/Ref.h"
#include "shell/dialogs/DialogSupport.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(TrainingHelpDialog)

void TrainingHelpDialog::Reflect(engine::TypeBuilder<TrainingHelpDialog>& b) {
    b.Method("OnButtonClick", &TrainingHelpDialog::OnButtonClick);
}

TrainingHelpDialog::~TrainingHelpDialog() = default;

TrainingHelpDialog* TrainingHelpDialog::ShowDialog(std::function<void()> helpFinish) {
    TrainingHelpDialog* dlg = DialogSupport::InstantiateUnderUIRoot<TrainingHelpDialog>(kTemplatePath);
    if (!dlg) return nullptr;
    // An empty function is not added, so the popup can be shown without a listener.
    if (helpFinish) dlg->helpFinish.Add(std::move(helpFinish));
    dlg->Show({}, PopupMode::ScaleOutbackWithAlpha);
    return dlg;
}

void TrainingHelpDialog::SuperAwake() { PopupBoxBase::SuperAwake(); }

void TrainingHelpDialog::OnButtonClick() { HandleButton(DialogSupport::CurrentButtonName()); }

void TrainingHelpDialog::HandleButton(const std::string& buttonName) {
    // Other button names are ignored and leave the popup open.
    if (buttonName != "Close" && buttonName != "YesBtn") return;
    const engine::Ref<TrainingHelpDialog> self(this);
    Hide(
        [self] {
            if (TrainingHelpDialog* dlg = self.Get()) dlg->helpFinish.Invoke();
        },
        true);
}

}  // namespace NORVA
