/*
 * Settles a finished race: the coins go to the balance, a tween moves them visibly from one label
 * to the other, and then the buttons appear. ShowDialog hands over the page and the count,
 * SuperStart credits the coins and starts the tween, and the tween's end calls OnCountFinish. A
 * button press either returns to the main scene or plays the reward video, whose callback loads
 * the race again after a short delay. g_NeedGetFreePlayRace carries from scene to scene whether a
 * replay may be offered.
 */
#include "minigames/race/RaceAccountsDialog.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "framework/progress/GameProgressData.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "minigames/race/P007Scene.h"
#include "shell/dialogs/DialogSupport.h"
#include "shell/pages/PMiniGame.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(RaceAccountsDialog)

void RaceAccountsDialog::Reflect(engine::TypeBuilder<RaceAccountsDialog>& b) {
    b.Method("OnButtonClick", &RaceAccountsDialog::OnButtonClick);
    b.Method("GetFreeRewardCallBack", &RaceAccountsDialog::GetFreeRewardCallBack);
    b.Method("OnGetFreeRewardFinish", &RaceAccountsDialog::OnGetFreeRewardFinish);
}

RaceAccountsDialog* RaceAccountsDialog::ShowDialog(PMiniGame* cur, int count) {
    RaceAccountsDialog* dlg = DialogSupport::InstantiateUnderUIRoot<RaceAccountsDialog>(kTemplatePath);
    if (!dlg) return nullptr;
    // SuperStart reads the count and the buttons need the page, so both are set before the dialog
    // is shown.
    dlg->curGame = cur;
    dlg->coinCount = count;
    dlg->Show({}, PopupMode::ScaleOutbackWithAlpha);
    return dlg;
}

std::string RaceAccountsDialog::FormatN0(long long value) {
    const bool negative = value < 0;
    // Unsigned, so that the most negative value has a magnitude too.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in front of a digit when the number of digits from there to the end is a
        // multiple of three. For 1234567, n is 7, so commas fall at i = 1 and i = 4 and give
        // 1,234,567; the test for i > 0 keeps 123 from starting with one.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

std::string RaceAccountsDialog::FormatBalance(long long balance) {
    // Only the upper end is capped: 250000 shows as 99,999, while a negative balance passes
    // unchanged.
    return FormatN0(std::min<long long>(kDisplayCap, balance));
}

void RaceAccountsDialog::SuperStart() {
    PopupBoxBase::SuperStart();
    GameObject* go = GetGameObject();
    PlayBtn = QDUtils::FindGameObjectByNameInAllChildren(go, "PlayBtn");
    ReturnBtn = QDUtils::FindGameObjectByNameInAllChildren(go, "ReturnBtn");
    // Both buttons stay hidden until the count-up is over.
    if (GameObject* b = PlayBtn.Get()) b->SetActive(false);
    if (GameObject* b = ReturnBtn.Get()) b->SetActive(false);
    if (!PlayBtn.Get() || !ReturnBtn.Get()) Debug::LogError("RaceAccountsDialog: \"PlayBtn\" or \"ReturnBtn\" missing");

    coinCountLabel = QDUtils::FindComponent<engine::UILabel>(go, "CoinCountLabel");
    playerCoinCountLabel = QDUtils::FindComponent<engine::UILabel>(go, "PlayerCoinCountLabel");
    GameProgressData* progress = GameProgressData::Instance();
    // Read before ChangeCoins below, because the count-up starts from the old balance.
    coinsCountBeforeChange = progress->GetCoins();
    // The tween down to 0 starts from this value, which it reads through GetCoinsTempCount.
    coinsTempCount = coinCount;
    if (engine::UILabel* l = coinCountLabel.Get()) l->SetText(std::to_string(coinCount));
    if (engine::UILabel* l = playerCoinCountLabel.Get()) l->SetText(FormatBalance(coinsCountBeforeChange));

    // Credited at once: leaving before the count-up ends loses nothing.
    progress->ChangeCoins(coinCount);

    // The dialog may be gone when the tween completes, so the callback checks a Ref first.
    const engine::Ref<RaceAccountsDialog> self(this);
    engine::TweenEngine::Main()
        .To(this, &RaceAccountsDialog::GetCoinsTempCount, &RaceAccountsDialog::SetCoinsTempCount, 0, kCountDuration)
        .SetDelay(kCountDelay)
        .OnComplete([self] {
            if (RaceAccountsDialog* dlg = self.Get()) dlg->OnCountFinish();
        });
}

void RaceAccountsDialog::SetCoinsTempCount(int remaining) {
    coinsTempCount = remaining;
    if (engine::UILabel* l = coinCountLabel.Get()) l->SetText(std::to_string(remaining));
    // What leaves the race label appears in the balance: with 500 before, 120 earned and 30
    // remaining, it shows 590. The sum is widened to long long so that it cannot overflow an int.
    const long long shown = static_cast<long long>(coinsCountBeforeChange) + coinCount - remaining;
    if (engine::UILabel* l = playerCoinCountLabel.Get()) l->SetText(FormatBalance(shown));
}

void RaceAccountsDialog::OnCountFinish() {
    mIsCountFinished = true;
    const bool offerReplay =
        GameProgressData::Instance()->g_NeedGetFreePlayRace && GameUtils::IsGetFreeRewardVideoReady();
    if (GameObject* b = PlayBtn.Get()) b->SetActive(offerReplay);
    if (GameObject* b = ReturnBtn.Get()) {
        b->SetActive(true);
        // Without a replay on offer the return button stands alone and moves to its own position.
        if (!offerReplay) b->GetTransform()->SetLocalPosition(kLonelyReturnPos);
    }
}

void RaceAccountsDialog::OnButtonClick() {
    const std::string name = DialogSupport::CurrentButtonName();
    if (name == "PlayBtn") {
        if (!curGame.Get()) return;
        // Used up before the video starts, so the dialog at the end of the replay does not offer
        // another one.
        GameProgressData::Instance()->g_NeedGetFreePlayRace = false;
        const engine::Ref<RaceAccountsDialog> self(this);
        GameUtils::PlayGetFreeRewardVideo("RaceAccountsDialog", [self] {
            if (RaceAccountsDialog* dlg = self.Get()) dlg->GetFreeRewardCallBack();
        });
        QDUtils::UmengEvent("again", {});
    } else if (name == "ReturnBtn") {
        GameProgressData::Instance()->g_NeedGetFreePlayRace = true;
        if (PMiniGame* page = curGame.Get()) page->GotoScene("Main", PBase::kLoadingSceneName);
    }
}

void RaceAccountsDialog::GetFreeRewardCallBack() {
    Debug::Log("RV:GetFreeRewardCallBack");
    // A repeated callback restarts the delay instead of queuing a second scene change.
    CancelInvoke("OnGetFreeRewardFinish");
    Invoke("OnGetFreeRewardFinish", kReplayDelay);
}

void RaceAccountsDialog::OnGetFreeRewardFinish() {
    Debug::Log("RV:OnGetFreeRewardFinish");
    PMiniGame* page = curGame.Get();
    if (!page) return;
    // Has to come before GotoScene: the page's SuperDestroy would otherwise make the replay offer
    // available again.
    if (auto* race = dynamic_cast<P007Scene*>(page)) race->SetLeavingForReplay(true);
    page->GotoScene("P007", PBase::kLoadingSceneName);
}

}  // namespace NORVA
