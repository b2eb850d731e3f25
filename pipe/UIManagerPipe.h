#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "pipe/SingletonPipe.h"

namespace PipeGame {

// Shows the menu, game or result panel for the game state.
class UIManagerPipe : public SingletonPipe<UIManagerPipe> {
    ENGINE_TYPE(UIManagerPipe, SingletonPipe<UIManagerPipe>)
public:
    engine::Ref<engine::GameObject> gamePanel;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> menuPanel;

    void SetPanels();
};

}  // namespace PipeGame
