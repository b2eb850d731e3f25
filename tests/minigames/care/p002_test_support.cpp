/*
 * Runs the shipped horse dress-up scene without a window, for tests that step time by hand. SetUp
 * opens the preference store and then starts an engine with its own random source, scene-change
 * recorder and advertising objects. LoadScene has to follow, because it sets the page pointer that
 * the cell lookup and the taps read. A restart clears that pointer and both recordings, so the
 * scene must be loaded again before cells can be found.
 */
#include "tests/minigames/care/p002_test_support.h"

#include <unistd.h>

#include "characters/ScrollContainer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenEngine.h"
#include "framework/ads/AdCalls.h"
#include "framework/QDUtils.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "shell/pages/PBase.h"
#include "fixtures/EngineTest.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Player;
using engine::Vector2;
using engine::Vector3;

namespace p002test {

void P002Test::SetUp() {
    mPreviousData = engine::Application::DataFolder();
    engine::PlayerPrefs::Open(mPrefsFolder);
    StartEngine();
}

// The scene-change handler captures this fixture and the global random source points at its
// member, so both are unhooked before the fixture goes. The store is closed here because its
// folder is removed with the fixture.
void P002Test::TearDown() {
    EngineTest::TearDown();
    NORVA::PBase::SetSceneChangeHandler({});
    engine::Random::SetGlobal(nullptr);
    engine::PlayerPrefs::Close();
    engine::Application::SetDataFolder(mPreviousData);
}

void P002Test::StartEngine() {
    Player::ResetAll();
    mPage = nullptr;
    engine::Application::SetDataFolder(GAME_DATA_DIR);
    // The generator is not reseeded here, so a restart within one test continues the sequence
    // instead of repeating it.
    engine::Random::SetGlobal(&mRandom);
    mRequests.clear();
    mInterstitialsAtRequest.clear();
    NORVA::PBase::SetSceneChangeHandler([this](const std::string& name, const std::string& loading, float) {
        mRequests.push_back(name + " via " + loading);
        // Sampled inside the handler, so entry i belongs to request i and already includes an
        // interstitial shown just before that request.
        mInterstitialsAtRequest.push_back(
            engine::MobileAdsService::ShowCount(engine::MobileAdsService::AdKind::Interstitial));
    });
    // The advertising layer, with an interstitial ready by the time Next is tapped.
    auto* ads = GameObject::Create("Ads")->AddComponent<NORVA::AdCalls>();
    ads->MobileAds_Interstitial_Android = "unit/interstitial";
    ads->MobileAds_Rewarded_Android = "unit/rewarded";
    GameObject::Create("Facade")->AddComponent<NORVA::TolvaneAdsManager>();
}

void P002Test::RestartEngine(bool reopenPrefs) {
    Player::ResetAll();
    // With false the store stays open and its values carry over, so a test wanting a blank start
    // must delete them itself.
    if (reopenPrefs) {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(mPrefsFolder);
    }
    StartEngine();
}

NORVA::P002Scene* P002Test::LoadScene() {
    nlohmann::json doc;
    std::string error;
    const fs::path file = fs::path(GAME_DATA_DIR) / "scenes" / "P002.json";
    if (!engine::SceneLoader::ReadJsonFile(file, doc, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    engine::SceneLoader::Build(doc, "P002");
    mPage = GameObject::FindObjectOfType<NORVA::P002Scene>();
    EXPECT_NE(mPage, nullptr);
    return mPage;
}

NORVA::P002Scene* P002Test::LoadAndArrive() {
    if (!LoadScene()) return nullptr;
    // Loaded check (0.1 s), then 0.6 s delay and 0.3 s slide.
    StepSeconds(1.2f);
    return mPage;
}

void P002Test::Steps(int frames) { Player::StepFrames(frames, kFrame); }

// Rounds to the nearest frame, since a plain cast could lose one to float error: 1.2 s gives 72
// frames, 0.3 s gives 18.
void P002Test::StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

// Searches every tab, so a cell is found even when its tab is not the open one.
NORVA::ScrollItem* P002Test::Cell(const std::string& key) const {
    NORVA::ScrollContainer* list = mPage ? mPage->GetScrollContainer() : nullptr;
    if (!list) return nullptr;
    for (const std::string& type : list->GetTypes())
        for (NORVA::ScrollItem* cell : list->GetScrollItems(type))
            if (cell && cell->key == key) return cell;
    return nullptr;
}

Vector2 P002Test::UIScreenOf(const Vector3& world) const {
    GameObject* camGo = GameObject::Find("UI Root/Camera");
    engine::Camera* cam = camGo ? camGo->GetComponent<engine::Camera>() : nullptr;
    if (!cam) return {};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 P002Test::MainScreenOf(const Vector3& world) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return {};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void P002Test::TapCell(const std::string& key) {
    NORVA::ScrollItem* cell = Cell(key);
    // A failed assertion leaves only this helper; the calling test carries on without the tap.
    ASSERT_NE(cell, nullptr) << key;
    ASSERT_NE(cell->GetIcon(), nullptr) << key;
    const Vector2 px = UIScreenOf(cell->GetIcon()->GetTransform()->GetPosition());
    engine::Input::TouchDown(0, px);
    Steps(1);
    engine::Input::TouchUp(0, px);
    Steps(1);
}

}  // namespace p002test
