#pragma once
// The pipe game as the game data has it: data/scenes/PipeGame.json loaded
// headless with a fixed frame step, preferences in memory and a fixed
// random seed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/EngineTest.h"
#include "pipe/GameManagerPipe.h"
#include "pipe/PipeGenerator.h"
#include "pipe/PlayerControllerPipe.h"
#include "pipe/PropPool.h"

namespace pipetest {

constexpr float kFrame = 1.0f / 60.0f;

inline void Seconds(float s) { engine::Player::StepSeconds(s, kFrame); }
inline void Frames(int n) { engine::Player::StepFrames(n, kFrame); }

class PipeSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Random::Global().Seed(11);
        ASSERT_TRUE(engine::SceneManager::Initialize(GAME_DATA_DIR));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    // Loads the scene and runs its first frame (the start steps run there).
    void Load() {
        engine::SceneManager::LoadScene("PipeGame");
        Frames(1);
        ASSERT_NE(Manager(), nullptr);
    }
    static PipeGame::GameManagerPipe* Manager() { return PipeGame::GameManagerPipe::Instance(); }
    static PipeGame::PipeGenerator* Generator() { return PipeGame::PipeGenerator::Instance(); }
    static PipeGame::PropPool* Pool() { return PipeGame::PropPool::Instance(); }
    static PipeGame::PlayerControllerPipe* Cutter() { return Manager()->player.Get(); }

    // Holds or lets go of touch 0 (the primary button), then runs a frame.
    static void Hold() {
        engine::Input::TouchDown(0, engine::Vector2(667.0f, 200.0f));
        Frames(1);
    }
    static void Release() {
        engine::Input::TouchUp(0, engine::Vector2(667.0f, 200.0f));
        Frames(1);
    }
};

}  // namespace pipetest

namespace pipetest {
// Whether a captured log line contains the text.
inline bool Logged(const std::string& text) {
    for (const auto& e : engine::Debug::Captured())
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}
}  // namespace pipetest
