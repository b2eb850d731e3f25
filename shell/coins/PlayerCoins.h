#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace NORVA {

// The coin counter in the top-left corner. It keeps no balance of its own:
// every frame it compares the label with the saved balance and turns each
// change into a 1.5-second count from the previous balance to the new one.
// The label shows at most 99,999, grouped by commas.
class PlayerCoins : public engine::Script {
    ENGINE_TYPE(PlayerCoins, engine::Script)
public:
    static constexpr int kMaxShownCoins = 99999;
    static constexpr float kCountDuration = 1.5f;
    static constexpr int kVideoReward = 100;
    static inline const std::string kPanelPrefab = "Entities/Common/Prefab/CoinsPanel";
    static inline const std::string kPanelParentName = "Screen_TopLeft";

    PlayerCoins() = default;
    ~PlayerCoins() override;

    // The counter of the scene: the one kept, else one found in the scene,
    // else a new one from CreateCoinsLabel.
    static PlayerCoins* Instance();
    // Makes the counter under "Screen_TopLeft" at (580, -70, 0) unless one is
    // kept already; returns the kept one. Null only when the panel template
    // is missing.
    static PlayerCoins* CreateCoinsLabel();

    // min(value, 99999) with thousands grouped by ',' and no decimals, the
    // same on every machine ("12,345", "-1,200").
    static std::string FormatCoins(int value);

    // The label shows the capped balance.
    void UpdateCoinLab();
    int GetTempCoins() const { return tempCoins; }
    // Stores the value and shows it, capped.
    void SetTempCoins(int value);
    int GetLastCoinsCount() const { return LastCoinsCount; }

    // The add-coins button: a rewarded video for 100 coins, when offered and ready.
    void OnClickAddCoins();
    static void OnGetFreeRewardVideoCallBack();

    engine::UILabel* GetCoinsLabel() const { return coinsLab.Get(); }
    engine::UIButton* GetAddCoinsButton() const { return addCoinsBtn.Get(); }

    // The coin icon: start or end point of flying coins.
    engine::Ref<engine::Transform> coinsIconTF;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindParts();
    // The number on the label (commas skipped); false when it is no number.
    bool ReadLabel(int& out) const;

    static inline engine::Ref<PlayerCoins> _instance;

    engine::Ref<engine::UILabel> coinsLab;
    engine::Ref<engine::UIButton> addCoinsBtn;
    int tempCoins = 0;
    int LastCoinsCount = 0;
    engine::Tween CoinsTween;
};

}  // namespace NORVA
