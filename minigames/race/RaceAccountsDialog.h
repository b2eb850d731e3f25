#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "shell/dialogs/PopupBoxBase.h"

namespace NORVA {

class PMiniGame;

// The end of a race: credits the race's coins to the balance at once, then
// counts them over from the race's count to the balance label, and offers
// "ReturnBtn" (back to the map hub) and, once per trip from the hub and only
// when a rewarded video is ready, "PlayBtn" (a replay after the video).
// The balance label shows at most 99,999.
class RaceAccountsDialog : public PopupBoxBase {
    ENGINE_TYPE(RaceAccountsDialog, PopupBoxBase)
public:
    static constexpr const char* kTemplatePath = "Entities/RaceScene/Prefab/RaceAccountsDialog";
    static constexpr int kDisplayCap = 99999;
    static constexpr float kCountDelay = 1.0f;
    static constexpr float kCountDuration = 1.5f;
    static constexpr float kReplayDelay = 0.2f;
    static inline const engine::Vector3 kLonelyReturnPos{1.0f, -338.0f, 0.0f};

    RaceAccountsDialog() = default;

    // Creates the dialog under "UI Root" for the race page `cur` with the
    // race's coins and shows it; null (logged) when the template is missing.
    static RaceAccountsDialog* ShowDialog(PMiniGame* cur, int count);

    // The balance as the dialog shows it: capped at 99,999, thousands
    // separated by commas.
    static std::string FormatBalance(long long balance);
    // An integer with commas between groups of three digits.
    static std::string FormatN0(long long value);

    // Bound to the buttons; dispatches by the pressed button's name.
    void OnButtonClick();
    void GetFreeRewardCallBack();
    void OnGetFreeRewardFinish();

    engine::Ref<PMiniGame> curGame;
    int coinCount = 0;
    int coinsTempCount = 0;
    engine::Ref<engine::UILabel> coinCountLabel;
    engine::Ref<engine::UILabel> playerCoinCountLabel;
    int coinsCountBeforeChange = 0;
    engine::Ref<engine::GameObject> PlayBtn;
    engine::Ref<engine::GameObject> ReturnBtn;

    bool IsCountFinished() const { return mIsCountFinished; }

protected:
    void SuperStart() override;

private:
    int GetCoinsTempCount() const { return coinsTempCount; }
    void SetCoinsTempCount(int remaining);
    void OnCountFinish();

    bool mIsCountFinished = false;
};

}  // namespace NORVA
