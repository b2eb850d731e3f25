/*
 * Builds the state the hub tests share and the helpers that drive it. SetUp swaps in memory-only
 * prefs, the private data folder, a recording scene-change handler and test-controlled host, clock
 * and random source; TearDown takes them out again. A test usually calls Load() first, which fills
 * mPage, then scrolls or taps and lets RunSeconds() play the reaction before it reads mRequests or
 * Progress(). Values that the page reads while loading have to be set between SetUp and Load().
 */
#pragma once
// The map hub loaded from its scene file, in a private copy of the game's data
// folder, with scene changes recorded, a fixed date, a scripted random source,
// a native host whose rewarded-video answer the test sets, and the frame
// clock stepped at 1/60 s.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "components/touch/NGUIEventDelegate.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "fixtures/ui_fixture.h"
#include "framework/progress/GameProgressData.h"
#include "framework/GameUtils.h"
#include "framework/native/INativeHost.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/SettingReader.h"
#include "components/motion/SplineMotion.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/anim/SplinePath.h"
#include "home/MainScene.h"
#include "shell/coins/PlayerCoins.h"
#include "shell/pages/PBase.h"
#include "shell/scroll/RVScrollview.h"
#include "fixtures/EngineTest.h"

namespace hubtest {

constexpr float kFrame = 1.0f / 60.0f;

// Waits on engine time, so it returns only once the stepped frames have advanced that clock. The
// 1e-6 margin keeps rounding from adding a frame: 0.2 s is 12 steps, not 13.
inline void RunSeconds(double seconds) {
    const double end = engine::Time::TimeAsDouble() + seconds;
    while (engine::Time::TimeAsDouble() < end - 1e-6) engine::Player::Step(kFrame);
}

inline engine::DateTime Today() {
    engine::DateTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 10;
    t.hour = 9;
    return t;
}
// Has to name the same day as Today(), without zero padding; otherwise the default record no
// longer counts as signed in and the panel opens on load.
inline const char* kSignedToday = "2026/3/10_1";

// Answers "ready" to the rewarded-video query while `ready` is set.
struct VideoHost : NORVA::INativeHost {
    bool ready = false;
    // The flag is read on each query, so a test may change it after SetUp. Other actions get an
    // empty string even while it is set.
    std::string CallAction_Retstr(int action, const std::string&) override {
        return action == NORVA::QDUtils::ACTION_RETSTR_ADCOLONY_IS_READY && ready ? "1" : "";
    }
};

// A copy of the game's data folder for this process, with clips for the
// hub's jingle (the shipped clip list lacks them). Made once, removed at exit.
class DataCopy {
public:
    static const std::filesystem::path& Path() {
        // The copy is made on the first call and shared by the tests of the process, so a file
        // changed by one test stays changed for the next.
        static DataCopy s_copy;
        return s_copy.mPath;
    }
    // Replaces the whole file. Callers follow it with SettingReader::Unload() so that settings
    // read earlier are not kept.
    static void WriteSetting(const std::string& json) {
        std::ofstream(Path() / "resources" / "SettingAsset.json", std::ios::trunc) << json;
    }

private:
    DataCopy() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        mPath = std::filesystem::temp_directory_path() / ("hub_test_data_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id has to go first, because the copy
        // below does not overwrite and would throw on an existing file.
        std::filesystem::remove_all(mPath);
        std::filesystem::copy(GAME_DATA_DIR, mPath, std::filesystem::copy_options::recursive);
        nlohmann::json clips = nlohmann::json::object();
        {
            std::ifstream in(mPath / "audio_clips.json");
            // With exceptions off, malformed JSON gives a discarded value, which is not an object
            // and is replaced by an empty one below. The inner scope closes the stream before the
            // file is rewritten.
            if (in) clips = nlohmann::json::parse(in, nullptr, false);
            if (!clips.is_object()) clips = nlohmann::json::object();
        }
        // Keys run from "Audio/princess_001" to "Audio/princess_006"; their folder part matches
        // the clip prefix set in SetUp.
        for (int i = 1; i <= 6; ++i) clips["Audio/princess_00" + std::to_string(i)] = 2.0;
        std::ofstream(mPath / "audio_clips.json", std::ios::trunc) << clips.dump(2);
    }
    ~DataCopy() {
        std::error_code ec;
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the process.
        std::filesystem::remove_all(mPath, ec);
    }
    std::filesystem::path mPath;
};

class HubTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Tests that loop over cases call TearDown and SetUp again on the same object, so results
        // of the previous case have to be dropped here.
        mRequests.clear();
        mPage = nullptr;
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(DataCopy::Path());
        DataCopy::WriteSetting(R"({"Language": 10})");
        NORVA::SettingReader::Unload();
        engine::Screen::SetResolution(1334, 750);
        for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i)
            mPrevBuild.push_back(engine::SceneManager::GetBuildSceneName(i));
        engine::SceneManager::SetBuildScenes({"Main"});
        // Requests are only noted, as in "P001 via LoadingScene", and the hub stays loaded. The
        // lambda holds this fixture, so TearDown has to remove it.
        NORVA::PBase::SetSceneChangeHandler([this](const std::string& scene, const std::string& loading, float) {
            mRequests.push_back(scene + " via " + loading);
        });
        NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        engine::GameObject* host = engine::GameObject::Create("_NVLibraryHost_");
        host->AddComponent<NORVA::QDSound2D>();
        // Load() changes the scene, which would otherwise destroy the sound host.
        engine::Object::DontDestroyOnLoad(host);
        NORVA::QDUtils::ResetNativeState();
        NORVA::GameUtils::ResetStatics();
        NORVA::QDUtils::SetNativeHost(&mHost);
        mPrevShower = NORVA::GameUtils::GetRewardedVideoShower();
        NORVA::GameUtils::SetRewardedVideoShower(nullptr);
        engine::Clock::SetFixed(Today());
        engine::Random::SetGlobal(&mRandom);
        NORVA::GameProgressData* progress = Progress();
        progress->g_SaveRaceNeedScene = 0;
        // Signed in today: no panel unless a test clears the record.
        progress->SaveSignInfo(kSignedToday);
        // Capture starts last, so a test sees only messages logged after its setup.
        engine::Debug::SetCapture(true);
        engine::Debug::ClearCapture();
    }
    void TearDown() override {
        engine::Debug::SetCapture(false);
        engine::Debug::ClearCapture();
        // The random source and the native host are members of this fixture; the globals must let
        // go of them before it is destroyed.
        engine::Random::SetGlobal(nullptr);
        NORVA::GameUtils::SetRewardedVideoShower(mPrevShower);
        NORVA::QDUtils::SetNativeHost(nullptr);
        NORVA::PBase::SetSceneChangeHandler({});
        engine::SceneManager::SetBuildScenes(mPrevBuild);
        engine::Clock::Reset();
        NORVA::SettingReader::Unload();
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
    }

    static NORVA::GameProgressData* Progress() { return NORVA::GameProgressData::Instance(); }

    // Loads "Main" and plays until the page has passed its loaded step.
    NORVA::MainScene* Load() {
        engine::SceneManager::LoadScene("Main");
        RunSeconds(0.2);
        engine::GameObject* go = engine::GameObject::Find("PBase");
        NORVA::MainScene* page = go ? go->GetComponent<NORVA::MainScene>() : nullptr;
        // ASSERT macros need a void function, so a missing page is only recorded here and the
        // caller checks the returned pointer.
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(page->IsPageLoaded());
        }
        // Taken after the 0.2 s above, so it can be later than the loaded step itself by up to
        // that time.
        mLoadedAt = engine::Time::TimeAsDouble();
        mPage = page;
        return page;
    }

    engine::GameObject* Building(const std::string& name) const {
        engine::GameObject* root = NORVA::QDUtils::FindGameObjectByNameInAllChildren(
            engine::GameObject::Find(NORVA::MainScene::kArtName), NORVA::MainScene::kBuildingRootName);
        return NORVA::QDUtils::FindGameObjectByName(root, name);
    }
    // A missing object or collider counts as not tappable.
    static bool ColliderOn(const engine::GameObject* go) {
        const auto* box = go ? go->GetComponent<engine::BoxCollider>() : nullptr;
        return box && box->IsEnabled();
    }
    // A real touch on the object's screen point through the main camera.
    static void TapObject(const engine::GameObject* go) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(go, nullptr);
        engine::Camera* cam = engine::Camera::Main();
        ASSERT_NE(cam, nullptr);
        // The building has to be in view for its projected point to be touchable, hence
        // ShowLeftEnd() before tapping "006" or "007".
        const engine::Vector3 p = cam->WorldToScreenPoint(go->GetTransform()->GetPosition());
        uitest::Tap(0, engine::Vector2(p.x, p.y));
    }
    // Scrolls the map to its left end, where "005" to "007" stand.
    void ShowLeftEnd() {
        ASSERT_NE(mPage, nullptr);
        ASSERT_NE(mPage->mSceneScrollview.Get(), nullptr);
        mPage->mSceneScrollview->MoveToLeft();
        RunSeconds(3.0);
    }
    // Taps the building and plays out its bounce.
    void TapBuilding(const std::string& name) {
        TapObject(Building(name));
        // The bounce is still running 0.7 s after a tap and its result is there by 1.0 s.
        RunSeconds(1.0);
    }

    std::vector<std::string> mRequests;
    std::vector<std::string> mPrevBuild;
    VideoHost mHost;
    engine::ScriptedRandom mRandom;
    std::function<void()> mPrevShower;
    NORVA::MainScene* mPage = nullptr;
    double mLoadedAt = 0.0;
};

}  // namespace hubtest
