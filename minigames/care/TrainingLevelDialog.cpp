/*
 * Lets the player pick a training level and reports the choice after the popup has hidden. A click
 * travels as a button name through HandleButton to LevelOfButton, and the resulting number waits
 * in the hide callback until selectedCallback is invoked.
 */
#include "minigames/care/TrainingLevelDialog.h"

#include "engine/core/Ref.h"
#include "shell/dialogs/DialogSupport.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(TrainingLevelDialog)

void TrainingLevelDialog::Reflect(engine::TypeBuilder<TrainingLevelDialog>& b) {
    b.Method("OnButtonClick", &TrainingLevelDialog::OnButtonClick);
}

TrainingLevelDialog::~TrainingLevelDialog() = default;

TrainingLevelDialog* TrainingLevelDialog::ShowDialog(std::function<void(int)> selectedCallback) {
    TrainingLevelDialog* dlg = DialogSupport::InstantiateUnderUIRoot<TrainingLevelDialog>(kTemplatePath);
    if (!dlg) return nullptr;
    if (selectedCallback) dlg->selectedCallback.Add(std::move(selectedCallback));
    dlg->Show({}, PopupMode::ScaleOutbackWithAlpha);
    return dlg;
}

void TrainingLevelDialog::SuperAwake() { PopupBoxBase::SuperAwake(); }

void TrainingLevelDialog::OnButtonClick() { HandleButton(DialogSupport::CurrentButtonName()); }

// Closing counts as choosing level 0, so dismissing the popup still yields a usable level. The -1
// for other names is distinct from that valid 0.
int TrainingLevelDialog::LevelOfButton(const std::string& buttonName) {
    if (buttonName == "Close" || buttonName == "Training_0") return 0;
    if (buttonName == "Training_1") return 1;
    if (buttonName == "Training_2") return 2;
    return -1;
}

void TrainingLevelDialog::HandleButton(const std::string& buttonName) {
    const int level = LevelOfButton(buttonName);
    // A button that stands for no level neither hides the popup nor reports anything.
    if (level < 0) return;
    const engine::Ref<TrainingLevelDialog> self(this);
    Hide(
        [self, level] {
            if (TrainingLevelDialog* dlg = self.Get()) dlg->selectedCallback.Invoke(level);
        },
        true);
}

}  // namespace NORVA
