/*
 * Shows the saved balance by polling: Update compares the label's text with GameProgressData and
 * starts a count when they part, so code that changes coins need not tell the counter.
 * LastCoinsCount holds the balance taken up last, tempCoins the number on show during a count.
 * Start sets LastCoinsCount to the current balance, or the first count would run up from 0.
 */
#include "shell/coins/PlayerCoins.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "framework/progress/GameProgressData.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(PlayerCoins)

void PlayerCoins::Reflect(engine::TypeBuilder<PlayerCoins>& b) {
    b.Method("OnClickAddCoins", &PlayerCoins::OnClickAddCoins);
    b.Method("UpdateCoinLab", &PlayerCoins::UpdateCoinLab);
}

PlayerCoins::~PlayerCoins() = default;

PlayerCoins* PlayerCoins::Instance() {
    if (PlayerCoins* live = _instance.Get()) return live;
    if (PlayerCoins* found = GameObject::FindObjectOfType<PlayerCoins>()) {
        _instance = found;
        return found;
    }
    return CreateCoinsLabel();
}

// Checks only the kept handle and does not search the scene; Instance does that first, which
// avoids a second counter.
PlayerCoins* PlayerCoins::CreateCoinsLabel() {
    if (PlayerCoins* live = _instance.Get()) return live;
    GameObject* panel = QDUtils::InstantiatePrefab(kPanelPrefab, GameObject::Find(kPanelParentName), true);
    if (!panel) return nullptr;
    panel->GetTransform()->SetLocalPosition({580.0f, -70.0f, 0.0f});
    _instance = panel->AddComponent<PlayerCoins>();
    return _instance.Get();
}

std::string PlayerCoins::FormatCoins(int value) {
    // The wider type lets the lowest int be negated without overflow. Only the top is capped.
    long long v = std::min(value, kMaxShownCoins);
    const bool negative = v < 0;
    if (negative) v = -v;
    std::string digits = std::to_string(v);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three: in 12345, at i =
        // 2, three are left, which gives 12,345. The test i > 0 keeps 123 from becoming ,123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// ---- set-up ----------------------------------------------------------------------

void PlayerCoins::FindParts() {
    GameObject* go = GetGameObject();
    // Each part is searched only while its handle is empty, so the second call from Start fills
    // just the gaps.
    if (!coinsLab) coinsLab = QDUtils::FindComponent<engine::UILabel>(go, "CoinsLab");
    if (!coinsIconTF) {
        if (GameObject* icon = QDUtils::FindGameObjectByNameInAllChildren(go, "coinsIcon"))
            coinsIconTF = icon->GetTransform();
    }
    if (!addCoinsBtn) addCoinsBtn = QDUtils::FindComponent<engine::UIButton>(go, "AddCoins");
}

void PlayerCoins::Awake() {
    // The parts are looked up at once so that coins may fly to the icon in the
    // frame the counter is made.
    FindParts();
}

void PlayerCoins::Start() {
    FindParts();
    if (engine::UIButton* button = addCoinsBtn.Get()) {
        engine::EventDelegate::Add(button->onClick, this, "OnClickAddCoins");
        button->GetGameObject()->SetActive(!GameUtils::s_IsCoinsAdsRemoved);
    }
    LastCoinsCount = GameProgressData::Instance()->GetCoins();
    UpdateCoinLab();
}

// ---- label -------------------------------------------------------------------------

void PlayerCoins::UpdateCoinLab() {
    if (engine::UILabel* label = coinsLab.Get()) label->SetText(FormatCoins(GameProgressData::Instance()->GetCoins()));
}

void PlayerCoins::SetTempCoins(int value) {
    tempCoins = value;
    if (engine::UILabel* label = coinsLab.Get()) label->SetText(FormatCoins(value));
}

bool PlayerCoins::ReadLabel(int& out) const {
    const engine::UILabel* label = coinsLab.Get();
    if (!label) return false;
    const std::string& text = label->GetText();
    long long v = 0;
    bool negative = false;
    bool any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') continue;
        if (c == '-' && i == 0) {
            negative = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v cannot outgrow long long however long the text is.
        if (v > INT_MAX) return false;
        any = true;
    }
    if (!any) return false;
    out = static_cast<int>(negative ? -v : v);
    return true;
}

// ---- count animation ----------------------------------------------------------------

void PlayerCoins::Update() {
    int shown = 0;
    const bool readable = ReadLabel(shown);
    const int balance = GameProgressData::Instance()->GetCoins();
    if (readable && shown == balance) return;
    // A capped label cannot equal a larger balance: at 250000 coins, 99999 is the finished state.
    if (readable && balance >= kMaxShownCoins && shown == kMaxShownCoins) return;
    // The count to this balance is already under way; starting it again each frame would hold it
    // at its first value.
    if (balance == LastCoinsCount) return;

    // The start value comes from the old LastCoinsCount, so it is set before the next line
    // overwrites it. Going from 500 to 600, the label first shows 500 and then counts; a gain of
    // 50 during that count makes it restart from 600 to 650.
    SetTempCoins(std::min(LastCoinsCount, kMaxShownCoins));
    LastCoinsCount = balance;
    // Two counts at once would both write the label.
    if (CoinsTween.IsActive()) CoinsTween.Kill(false);
    engine::Ref<PlayerCoins> self(this);
    CoinsTween = engine::TweenEngine::Main()
                     .To(this, &PlayerCoins::GetTempCoins, &PlayerCoins::SetTempCoins,
                         std::min(balance, kMaxShownCoins), kCountDuration)
                     .SetEase(engine::Ease::OutSine)
                     .OnComplete([self] {
                         if (PlayerCoins* c = self.Get()) c->UpdateCoinLab();
                     });
}

// ---- add-coins button ------------------------------------------------------------------

void PlayerCoins::OnClickAddCoins() {
    if (GameUtils::s_IsCoinsAdsRemoved || !GameUtils::IsGetFreeRewardVideoReady()) return;
    // The reward goes to the progress store only, so it is safe after the counter is gone.
    GameUtils::PlayGetFreeRewardVideo("AddCoins", &PlayerCoins::OnGetFreeRewardVideoCallBack);
}

// The label is not touched here; a live counter sees the new balance in Update and counts up.
void PlayerCoins::OnGetFreeRewardVideoCallBack() { GameProgressData::Instance()->ChangeCoins(kVideoReward); }

}  // namespace NORVA
