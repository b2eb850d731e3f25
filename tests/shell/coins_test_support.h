/*
 * Gives tests a scene in which coins, hearts and the coin counter can be built from JSON written
 * at set-up. The fixture writes the templates, adds the sound player, then builds the UI scene and
 * its corner object, so a test body starts with all of these in place. Tests set a coin total,
 * step the engine's clock through the helpers and read the start times of clips back from the
 * mixer's log.
 */
#pragma once
// A temporary data folder with small coin and heart templates (five coin
// sprites and one inactive one), the two arrival clips, a UI scene with the
// corner anchor and an in-memory progress store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/AudioTestData.h"
#include "fixtures/ui_fixture.h"
#include "framework/progress/GameProgressData.h"
#include "framework/GameUtils.h"
#include "framework/sound/QDSound2D.h"
#include "fixtures/EngineTest.h"

namespace coinstest {

inline constexpr float kDt = 1.0f / 60.0f;

// c3 sits under c2, not under the root, so a walk over direct children misses it and finds four
// active sprites instead of five. Adding or nesting entries changes the counts tests can rely on.
inline const char* kFlyCoins = R"({"object": {"name": "FlyCoins", "layer": "UI", "children": [
  {"name": "c0", "position": [0, 0, 0], "components": [{"type": "UISprite", "width": 40, "height": 40}]},
  {"name": "c1", "position": [10, 0, 0], "components": [{"type": "UISprite", "width": 40, "height": 40}]},
  {"name": "off", "active": false, "components": [{"type": "UISprite", "width": 40, "height": 40}]},
  {"name": "c2", "position": [20, 0, 0], "components": [{"type": "UISprite", "width": 40, "height": 40}],
   "children": [{"name": "c3", "components": [{"type": "UISprite", "width": 40, "height": 40}]}]},
  {"name": "c4", "position": [30, 0, 0], "components": [{"type": "UISprite", "width": 40, "height": 40}]}
]}})";

inline const char* kFlyHeart = R"({"object": {"name": "FlyHeart", "layer": "UI", "children": [
  {"name": "Heart", "components": [{"type": "UISprite", "width": 60, "height": 60}],
   "children": [{"name": "Trail"}]}
]}})";

inline const char* kCoinsPanel = R"({"object": {"name": "CoinsPanel", "layer": "UI", "children": [
  {"name": "Box", "children": [
    {"name": "coinsIcon", "components": [{"type": "UISprite", "width": 60, "height": 60}]},
    {"name": "CoinsLab", "components": [{"type": "UILabel", "text": "0"}]}]},
  {"name": "AddCoins", "components": [{"type": "UISprite", "width": 50, "height": 50}, {"type": "UIButton"}]}
]}})";

class CoinsTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, and the base tear-down last, so the engine is up for the
        // whole of this fixture's own work.
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        mData.Write("resources/Entities/Common/Prefab/FlyCoins.json", kFlyCoins);
        mData.Write("resources/Entities/Common/Prefab/FlyHeart.json", kFlyHeart);
        mData.Write("resources/Entities/Common/Prefab/CoinsPanel.json", kCoinsPanel);
        NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        engine::GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
        mScene = uitest::BuildUIScene();
        mTopLeft = engine::GameObject::Create("Screen_TopLeft", mScene.root->GetTransform());
        mTopLeft->SetLayer(uitest::kUILayer);
        // This flag is static and outlives the test, so its value is kept here and put back in
        // TearDown.
        mPrevCoinsAdsRemoved = NORVA::GameUtils::s_IsCoinsAdsRemoved;
    }
    void TearDown() override {
        NORVA::GameUtils::s_IsCoinsAdsRemoved = mPrevCoinsAdsRemoved;
        EngineTest::TearDown();
    }

    static int Coins() { return NORVA::GameProgressData::Instance()->GetCoins(); }
    static void SetCoins(int v) { NORVA::GameProgressData::Instance()->SaveCoins(v); }
    static double Now() { return engine::Time::TimeAsDouble(); }
    static void StepSeconds(double seconds) {
        // The small slack absorbs rounding in the summed frame times, which could otherwise cost
        // an extra frame. Part frames round up: 0.51 s is 30.6 frames, so 31 are stepped.
        const double end = Now() + seconds;
        while (Now() < end - 1e-6) engine::Player::Step(kDt);
    }
    // Real times at which a clip started.
    static std::vector<double> Starts(const std::string& clip) {
        std::vector<double> out;
        for (const engine::AudioLogEntry& e : engine::AudioMixer::Log())
            if (e.clipName == clip) out.push_back(e.startTime);
        return out;
    }

    // Built with the fixture, before SetUp writes into it, and destroyed after mScene because it
    // is declared first. The clip keys carry the same "Audio/" prefix that SetUp gives the sound
    // player.
    audiotest::AudioTestData mData{R"({"Audio/Common_017": 0.5, "Audio/Particles_getheart": 0.5})"};
    uitest::UIScene mScene;
    engine::GameObject* mTopLeft = nullptr;
    bool mPrevCoinsAdsRemoved = true;
};

}  // namespace coinstest
