#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "shell/pages/PageNumber.h"
#include "shell/dialogs/PopupBoxBase.h"

namespace NORVA {

class PBase;

// Names the mini game the player should play next and offers to go there.
class SceneTipDialog : public PopupBoxBase {
    ENGINE_TYPE(SceneTipDialog, PopupBoxBase)
public:
    static constexpr const char* kTemplatePath = "UI/Utils/SceneTipDialog";

    // Instantiates the dialog under "UI Root", shows it and fills its text with
    // "SceneTipContent_" + the page name. Returns the dialog (null when the
    // template or "UI Root" is missing).
    static SceneTipDialog* ShowDialog(PBase* cur, PageNumber nextGame);

    // The dialog that started last (null once destroyed).
    static SceneTipDialog* GetInstance();

    // Bound to the buttons: "YesBtn", "NoBtn", "Close".
    void OnButtonClick();

    // Rewarded-video hooks kept on the dialog.
    void ad();
    void adcall();

    engine::Ref<PBase> curGame;
    PageNumber nextMiniGame = PageNumber::None;

protected:
    void Start() override;

private:
    static engine::Ref<SceneTipDialog> s_instance;
};

}  // namespace NORVA
