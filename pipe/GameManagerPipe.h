#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "pipe/SingletonPipe.h"

namespace PipeGame {

class PlayerControllerPipe;
class UIGame;
class UIGameOver;

// The pipe game's state, score, level, bonus, progress fill and coins, kept
// in the game's own preferences "score", "level", "coins" and "bestScore".
class GameManagerPipe : public SingletonPipe<GameManagerPipe> {
    ENGINE_TYPE(GameManagerPipe, SingletonPipe<GameManagerPipe>)
public:
    enum class GameState { Menu = 0, Waiting = 1, Game = 2, GameOver = 3 };

    GameState gameState = GameState::Menu;
    engine::Ref<PlayerControllerPipe> player;
    engine::Ref<UIGame> gameUI;
    engine::Ref<UIGameOver> gameOverUI;
    std::string musicPrefab;  // template path of the music object
    int bonusCounter = 0;
    int coins = 0;
    int score = 0;
    int startScore = 0;
    int wantedScore = 100;
    int level = 1;
    int bonus = 0;
    int reward = 0;
    float progressFill = 0.0f;
    bool trackFill = true;
    bool playerWon = false;

    static inline engine::Event<void()> OnGameOver;
    static inline engine::Event<void()> OnCoinsChange;

    GameState GetCurrentGameState() const { return gameState; }
    // Also switches the panels.
    void SetCurrentGameState(GameState state);
    void SetCoins(int value);
    void SetBonusCounter(int value);
    void SetBonus(int value);
    void SetScore(int value);
    void SetLevel(int value);
    void SetProgressFill(float value);

    void StartGame();
    void GameOver(bool won);
    void Revive();
    void Restart();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace PipeGame
