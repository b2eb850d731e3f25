#pragma once
// A headless UI scene for the dialog and widget tests: the bundled data
// folder, an in-memory preference store, the sound player (so that keyed
// sounds reach the mixer's log) and a "UI Root" with its event camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "framework/sound/QDSound2D.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

namespace dialogtest {

inline constexpr float kDt = 1.0f / 60.0f;

class DialogSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        mPrevData = engine::Application::DataFolder();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
        NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        mScene = uitest::BuildUIScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::SetDataFolder(mPrevData);
    }

    // Steps whole frames until `seconds` more have passed.
    static void Advance(float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        engine::Player::StepFrames(frames, kDt);
    }

    // The clip names the mixer started, in order, keeping only those listed.
    static std::vector<std::string> Clips(const std::vector<std::string>& only) {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioMixer::Log())
            for (const auto& o : only)
                if (e.clipName == o) out.push_back(e.clipName);
        return out;
    }

    uitest::UIScene mScene;
    std::filesystem::path mPrevData;
};

}  // namespace dialogtest
