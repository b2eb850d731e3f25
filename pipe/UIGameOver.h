#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"

namespace PipeGame {

// The result panel: the level just played, the score, the best score, and
// the reward of a won game or the share of a lost level.
class UIGameOver : public engine::Script {
    ENGINE_TYPE(UIGameOver, engine::Script)
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> percentsCompleteText;
    engine::Ref<engine::GameObject> won;
    engine::Ref<engine::GameObject> lost;

    void GameOver(bool playerWon);
};

}  // namespace PipeGame
