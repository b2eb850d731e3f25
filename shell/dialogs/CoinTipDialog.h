#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "shell/dialogs/PopupBoxBase.h"

namespace NORVA {

class PMiniGame;

// The not-enough-coins dialog of the dress-up scenes, with the race-gate draw.
class CoinTipDialog : public PopupBoxBase {
    ENGINE_TYPE(CoinTipDialog, PopupBoxBase)
public:
    static constexpr const char* kTemplatePath = "UI/Utils/CoinTip";

    CoinTipDialog() = default;

    // Instantiates the dialog under "UI Root", shows it, then remembers `_game`.
    static CoinTipDialog* ShowDialog(PMiniGame* _game);

    // Bound to the buttons: "Close", "Cancel", "BackMap".
    void OnButtonClick();

    // The race-gate candidates (page numbers), in order.
    const std::vector<int>& GetRandomSceneList() const { return mRandomSceneList; }

    engine::Ref<PMiniGame> curGame;

    // The race-gate draw: the race when it is open; otherwise a candidate is
    // drawn when none is saved yet, and the dialog hides and hands over to
    // the scene tip naming the saved scene.
    void JudgeFunction();

protected:
    void SuperAwake() override;
    // Hides the dialog on its first frame (in place of the base's start step).
    void Start() override;

    // The scene tip for the page and the saved race-need scene.
    void ShowRaceNeedSceneDialog();

    std::vector<int> mRandomSceneList;
};

}  // namespace NORVA
