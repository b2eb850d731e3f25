/*
 * Runs one level from menu to result: Start loads the saved values and sets the score to reach,
 * Update turns the score into progress and calls for the finish, and GameOver settles and saves
 * the outcome. The setters store a value and pass it on to the panels or listeners, so writing
 * such a field directly leaves the display behind. StartGame, GameOver and Revive check the state
 * first and do nothing at the wrong moment.
 */
#include "pipe/GameManagerPipe.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Player.h"
#include "engine/scene/JsonRef.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "pipe/PipeGenerator.h"
#include "pipe/PlayerControllerPipe.h"
#include "pipe/UIGame.h"
#include "pipe/UIGameOver.h"
#include "pipe/UIManagerPipe.h"

namespace PipeGame {

using engine::PlayerPrefs;

ENGINE_IMPLEMENT_TYPE(GameManagerPipe)

void GameManagerPipe::Reflect(engine::TypeBuilder<GameManagerPipe>& b) {
    b.Field("player", &GameManagerPipe::player);
    b.Field("gameUI", &GameManagerPipe::gameUI);
    b.Field("gameOverUI", &GameManagerPipe::gameOverUI);
    b.Field("musicPrefab", &GameManagerPipe::musicPrefab);
    b.Field("wantedScore", &GameManagerPipe::wantedScore);
    b.Field("level", &GameManagerPipe::level);
    b.Method("StartGame", &GameManagerPipe::StartGame);
    b.Method("Revive", &GameManagerPipe::Revive);
    b.Method("Restart", &GameManagerPipe::Restart);
}

namespace {
void SaveInt(const char* key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}
}  // namespace

void GameManagerPipe::SetCurrentGameState(GameState state) {
    gameState = state;
    if (UIManagerPipe* ui = UIManagerPipe::Instance()) ui->SetPanels();
}

void GameManagerPipe::SetCoins(int value) {
    coins = value;
    OnCoinsChange();
}

// At 22 the bonus rises by one and the count starts again from zero. The player's flag is set even
// when the bonus already stands at its cap of 5.
void GameManagerPipe::SetBonusCounter(int value) {
    bonusCounter = value;
    if (value >= 22) {
        SetBonus(bonus + 1);
        bonusCounter = 0;
        if (PlayerControllerPipe* p = player.Get()) p->lastPipeComplete = true;
    }
}

void GameManagerPipe::SetBonus(int value) {
    bonus = value < 5 ? value : 5;
    if (UIGame* ui = gameUI.Get()) ui->SetBonus(bonus);
}

void GameManagerPipe::SetScore(int value) {
    score = value;
    ++bonusCounter;
    if (UIGame* ui = gameUI.Get()) ui->SetScore(value);
}

void GameManagerPipe::SetLevel(int value) {
    level = value;
    if (UIGame* ui = gameUI.Get()) ui->SetLevel(value);
}

void GameManagerPipe::SetProgressFill(float value) {
    progressFill = value;
    if (UIGame* ui = gameUI.Get()) ui->SetFill(value);
}

void GameManagerPipe::Start() {
    SetCurrentGameState(GameState::Menu);
    SetProgressFill(0.0f);
    bonus = 1;
    SetScore(PlayerPrefs::GetInt("score", 0));
    // Progress counts from the score carried into the level, so this must follow the loading of
    // the saved score.
    startScore = score;
    SetLevel(PlayerPrefs::GetInt("level", 1));
    trackFill = true;
    // Replaces any value from the scene data: level 1 with 500 points carried over gives 610.
    wantedScore = startScore + level * 10 + 100;
    SetCoins(PlayerPrefs::GetInt("coins", 0));
    if (!musicPrefab.empty()) engine::Resources::InstantiateTemplate(musicPrefab);
}

void GameManagerPipe::Update() {
    if (!trackFill) return;
    // The added 0.04 brings the finish forward: at level 1, where 110 points are wanted, a gain of
    // 102 gives 0.927 + 0.04 = 0.967, past the limit. The 0.001 in place of a zero span prevents a
    // division by zero.
    if (progressFill < 0.96f) {
        const float a = score - startScore != 0 ? static_cast<float>(score - startScore) : 0.001f;
        const float b = wantedScore - startScore != 0 ? static_cast<float>(wantedScore - startScore) : 0.001f;
        SetProgressFill(a / b + 0.04f);
    } else {
        if (PipeGenerator* gen = PipeGenerator::Instance()) gen->SpawnFinish();
        if (UIGame* ui = gameUI.Get()) ui->ShowFinishArrow();
        trackFill = false;
    }
}

void GameManagerPipe::StartGame() {
    if (gameState == GameState::Menu) SetCurrentGameState(GameState::Game);
}

// The state check lets a level be settled once, until Revive resumes it. Listeners of OnGameOver
// run while the state is still Game.
void GameManagerPipe::GameOver(bool won) {
    if (gameState != GameState::Game) return;
    playerWon = won;
    OnGameOver();
    SetCurrentGameState(GameState::GameOver);
    // Integer division: 117 points gained in this level give 11 coins.
    reward = won ? (score - startScore) / 10 : 0;
    SaveInt("score", score);
    if (score > PlayerPrefs::GetInt("bestScore", 0)) SaveInt("bestScore", score);
    if (UIGameOver* ui = gameOverUI.Get()) ui->GameOver(won);
    if (won) {
        SetLevel(level + 1);
        // The reward is the player's as soon as the level is won, whichever way the result panel is left.
        SetCoins(coins + reward);
        SaveInt("coins", coins);
    }
    SaveInt("level", level);
}

void GameManagerPipe::Revive() {
    // Only a lost game can be resumed: after a win the cutter is past the finish.
    if (gameState != GameState::GameOver || playerWon) return;
    if (PlayerControllerPipe* p = player.Get()) p->Revive();
    SetCurrentGameState(GameState::Game);
}

// After a loss the next run starts from score 0; after a win the saved score carries over.
void GameManagerPipe::Restart() {
    if (!playerWon) SaveInt("score", 0);
    // The pipe game's own scene, wherever it stands in the build list.
    const engine::Scene own = engine::SceneManager::GetSceneOf(GetGameObject());
    engine::SceneManager::LoadScene(own.IsValid() ? own.name : engine::SceneManager::GetActiveScene().name);
}

void GameManagerPipe::OnDestroy() {
    SingletonPipe::OnDestroy();
    SaveInt("coins", coins);
}

// The events are static and outlive any one manager, so listeners left from before are dropped on
// a reset.
ENGINE_ON_LINK(GameManagerPipe) {
    engine::Player::AddResetHandler([] {
        GameManagerPipe::OnGameOver.Clear();
        GameManagerPipe::OnCoinsChange.Clear();
    });
}

}  // namespace PipeGame
