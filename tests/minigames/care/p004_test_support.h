#pragma once
// The feeding scene as the game ships it (data/scenes/P004.json), driven
// headless at 1/60 s with preferences in memory, a seeded random source and
// the sound player on its service object.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneLoader.h"
#include "fixtures/EngineTest.h"
#include "framework/sound/QDSound2D.h"

namespace p004test {

constexpr float kFrame = 1.0f / 60.0f;

class P004Test : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Random::SetGlobal(&mRandom);
        NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        engine::GameObject* host = engine::GameObject::Create("_NVLibraryHost_");
        host->AddComponent<NORVA::QDSound2D>();
        engine::Object::DontDestroyOnLoad(host);
    }
    void TearDown() override {
        engine::Random::SetGlobal(nullptr);
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    // Builds the scene from its data and runs its first frame (the foods' set-up).
    bool LoadScene() {
        nlohmann::json doc;
        std::string error;
        const std::filesystem::path file = std::filesystem::path(GAME_DATA_DIR) / "scenes" / "P004.json";
        if (!engine::SceneLoader::ReadJsonFile(file, doc, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        engine::SceneLoader::Build(doc, "P004");
        Steps(1);
        return true;
    }

    template <typename T>
    static T* Find(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    static void Steps(int frames) { engine::Player::StepFrames(frames, kFrame); }
    static void StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

    static engine::Vector2 ScreenOf(const engine::Vector3& world) {
        engine::Camera* cam = engine::Camera::Main();
        if (!cam) return {};
        const engine::Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A touch down and up a frame later at the pixel.
    static void Tap(engine::Vector2 px) {
        engine::Input::TouchDown(0, px);
        Steps(1);
        engine::Input::TouchUp(0, px);
        Steps(1);
    }

    engine::Random mRandom{4242u};
};

}  // namespace p004test
