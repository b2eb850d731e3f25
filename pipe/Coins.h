#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"

namespace PipeGame {

// The pipe game's coin label: follows the manager's coins while enabled.
class Coins : public engine::Script {
    ENGINE_TYPE(Coins, engine::Script)
public:
    engine::Ref<engine::Text> coinsText;

    void UpdateCoins();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace PipeGame
