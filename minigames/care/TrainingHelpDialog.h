#pragma once
#include <functional>
#include <string>

#include "framework/CallbackTypes.h"
#include "shell/dialogs/PopupBoxBase.h"

namespace NORVA {

// The training's help popup: "YesBtn" or "Close" hides it and then calls
// `helpFinish`; the popup then goes.
class TrainingHelpDialog : public PopupBoxBase {
    ENGINE_TYPE(TrainingHelpDialog, PopupBoxBase)
public:
    static inline const std::string kTemplatePath = "Entities/P006/Prefab/TrainingHelpDialog";

    TrainingHelpDialog() = default;
    ~TrainingHelpDialog() override;

    // Creates the popup under "UI Root" and shows it; null when its template is missing.
    static TrainingHelpDialog* ShowDialog(std::function<void()> helpFinish);

    // Bound to the buttons; dispatched on the pressed button's name.
    void OnButtonClick();
    void HandleButton(const std::string& buttonName);

    ED_Void helpFinish;

protected:
    void SuperAwake() override;
};

}  // namespace NORVA
