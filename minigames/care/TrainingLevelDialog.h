#pragma once
#include <functional>
#include <string>

#include "framework/CallbackTypes.h"
#include "shell/dialogs/PopupBoxBase.h"

namespace NORVA {

// The training's level popup: "Training_0", "Training_1" and "Training_2"
// choose the level, and "Close" chooses the easiest one. The choice reaches
// `selectedCallback` once the popup has hidden; the popup then goes.
class TrainingLevelDialog : public PopupBoxBase {
    ENGINE_TYPE(TrainingLevelDialog, PopupBoxBase)
public:
    static inline const std::string kTemplatePath = "Entities/P006/Prefab/TrainingLevelDialog";

    TrainingLevelDialog() = default;
    ~TrainingLevelDialog() override;

    // Creates the popup under "UI Root" and shows it; null when its template is missing.
    static TrainingLevelDialog* ShowDialog(std::function<void(int)> selectedCallback);

    // Bound to the buttons; dispatched on the pressed button's name.
    void OnButtonClick();
    // The same for a button of that name.
    void HandleButton(const std::string& buttonName);
    // The level a button gives, or -1 for a name that gives none.
    static int LevelOfButton(const std::string& buttonName);

    ED_Void_I selectedCallback;

protected:
    void SuperAwake() override;
};

}  // namespace NORVA
