#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "framework/CallbackTypes.h"
#include "shell/dialogs/PopupBoxBase.h"

namespace NORVA {

class PMiniGame;

// The race's pause dialog: back to the map hub, or resume.
class PauseDialog : public PopupBoxBase {
    ENGINE_TYPE(PauseDialog, PopupBoxBase)
public:
    static constexpr const char* kTemplatePath = "Entities/RaceScene/Prefab/PauseDialog";
    static constexpr int kResumed = 1;

    PauseDialog() = default;

    // Instantiates the dialog under "UI Root" for the page `cur` and shows it;
    // `callback` hears 1 once the dialog has hidden after "Resume".
    static PauseDialog* ShowDialog(PMiniGame* cur, std::function<void(int)> callback);

    // Bound to the buttons: "MainScene", "Resume".
    void OnButtonClick();

    engine::Ref<PMiniGame> curGame;
    ED_Void_I clickCallback;
};

}  // namespace NORVA
