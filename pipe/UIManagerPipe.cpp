/*
 * Makes the visible panel follow the game state. Nothing here watches that state, so SetPanels
 * must be called after a change.
 */
#include "pipe/UIManagerPipe.h"

#include "engine/scene/JsonRef.h"
#include "pipe/GameManagerPipe.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(UIManagerPipe)

void UIManagerPipe::Reflect(engine::TypeBuilder<UIManagerPipe>& b) {
    b.Field("gamePanel", &UIManagerPipe::gamePanel);
    b.Field("gameOverPanel", &UIManagerPipe::gameOverPanel);
    b.Field("menuPanel", &UIManagerPipe::menuPanel);
}

void UIManagerPipe::SetPanels() {
    using State = GameManagerPipe::GameState;
    GameManagerPipe* gm = GameManagerPipe::Instance();
    const State state = gm ? gm->gameState : State::Menu;
    // Unset panels are skipped. The menu covers whatever is neither Game nor GameOver, including a
    // missing game manager.
    auto set = [](engine::GameObject* go, bool on) {
        if (go) go->SetActive(on);
    };
    set(gamePanel.Get(), state == State::Game);
    set(gameOverPanel.Get(), state == State::GameOver);
    set(menuPanel.Get(), state != State::Game && state != State::GameOver);
}

}  // namespace PipeGame
