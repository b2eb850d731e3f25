#pragma once
// The race page as the game data has it: data/scenes/P007.json loaded
// headless with a fixed frame step, preferences in a fresh temporary folder,
// a fixed random seed, scene-change requests recorded instead of carried
// out, and a native host whose rewarded video can be made ready.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "framework/progress/GameProgressData.h"
#include "framework/native/INativeHost.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "minigames/race/P007Scene.h"
#include "minigames/race/RaceAccountsDialog.h"
#include "minigames/race/RaceController.h"
#include "minigames/race/RaceManager.h"
#include "minigames/race/RunnerEntity.h"
#include "shell/pages/PBase.h"
#include "fixtures/EngineTest.h"

namespace racescenetest {

constexpr float kFrame = 1.0f / 60.0f;
// The middle of the screen: only the control layer takes touches there.
const engine::Vector2 kSwipeStart{667.0f, 375.0f};

inline void Seconds(float s) { engine::Player::StepSeconds(s, kFrame); }

// Answers the rewarded-video readiness query as told.
class VideoHost : public NORVA::INativeHost {
public:
    bool videoReady = false;
    std::string CallAction_Retstr(int actiontype, const std::string&) override {
        return actiontype == NORVA::QDUtils::ACTION_RETSTR_ADCOLONY_IS_READY && videoReady ? "1" : "";
    }
};

class RaceSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        static int s_count = 0;
        mPrefsFolder = std::filesystem::temp_directory_path() /
                       ("race_scene_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
        std::filesystem::remove_all(mPrefsFolder);
        std::filesystem::create_directories(mPrefsFolder);
        engine::PlayerPrefs::Open(mPrefsFolder);
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Application::SetPersistentDataPath(mPrefsFolder);
        engine::Random::Global().Seed(7);
        NORVA::QDUtils::SetNativeHost(&mHost);
        NORVA::PBase::SetSceneChangeHandler(
            [this](const std::string& scene, const std::string&, float) { mSceneRequests.push_back(scene); });
        std::string error;
        ASSERT_TRUE(
            engine::SceneLoader::ReadJsonFile(std::filesystem::path(GAME_DATA_DIR) / "scenes/P007.json", mDoc, error))
            << error;
        engine::SceneManager::RegisterSceneJson("P007", mDoc);
        engine::SceneManager::RegisterSceneJson("Main", nlohmann::json{{"objects", nlohmann::json::array()}});
        Progress()->g_NeedGetFreePlayRace = true;
    }
    void TearDown() override {
        EngineTest::TearDown();
        NORVA::QDUtils::SetNativeHost(nullptr);
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(mPrefsFolder);
    }

    static NORVA::GameProgressData* Progress() { return NORVA::GameProgressData::Instance(); }

    // Loads the race (the tutorial when asked) and runs until the page has
    // loaded, its countdown just started.
    void OpenScene(bool tutorial = false) {
        if (!engine::GameObject::Find("_NVLibraryHost_")) {
            engine::GameObject* host = engine::GameObject::Create("_NVLibraryHost_");
            host->AddComponent<NORVA::QDSound2D>();
            engine::Object::DontDestroyOnLoad(host);
            NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        }
        Progress()->SetRaceNewbieTutorial(tutorial);
        engine::SceneManager::LoadScene("P007");
        engine::Player::Step(kFrame);
        ASSERT_NE(Page(), nullptr);
        for (int i = 0; i < 60 && !Page()->IsPageLoaded(); ++i) engine::Player::Step(kFrame);
        ASSERT_TRUE(Page()->IsPageLoaded());
    }
    // Runs the countdown out (3 s in the data).
    void OpenAndStart(bool tutorial = false) {
        OpenScene(tutorial);
        if (HasFatalFailure()) return;
        Seconds(3.2f);
        ASSERT_FALSE(Countdown()->ActiveSelf()) << "the countdown never finished";
    }
    // Leaves the race for the hub's stand-in scene.
    static void LeaveScene() {
        engine::SceneManager::LoadScene("Main");
        engine::Player::Step(kFrame);
    }

    static NORVA::P007Scene* Page() { return engine::GameObject::FindObjectOfType<NORVA::P007Scene>(); }
    static NORVA::RaceManager* Race() { return Page()->GetRaceManager(); }
    static NORVA::RaceController* Controller() { return Race()->raceController.Get(); }
    static NORVA::RunnerEntity* Player() { return Race()->GetPlayerRunner(); }
    static NORVA::EnergyProgressBar* Gauge() { return Page()->GetEnergyProgressBar(); }
    static engine::GameObject* Countdown() { return Page()->GetCountdownAnimationReceiver()->GetGameObject(); }
    static bool PlayerRunning() { return Player()->GetSplineMotion()->isRun; }
    static NORVA::RaceAccountsDialog* Dialog() {
        return engine::GameObject::FindObjectOfType<NORVA::RaceAccountsDialog>();
    }
    static int DialogCount() {
        int n = 0;
        engine::World::Get().ForEachSceneObject([&n](engine::GameObject* go) {
            if (go->GetComponent<NORVA::RaceAccountsDialog>()) ++n;
            return true;
        });
        return n;
    }
    static engine::GameObject* Find(const std::string& name) {
        return NORVA::QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find("UI Root"), name);
    }
    static void Click(const std::string& name) {
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<engine::UIButton>()->OnClick();
    }
    static void Coin(float value) {
        Player()->onChangeAttributes.Invoke(Player(), NORVA::E_RunnerColliderEvent::eCoin, value);
    }
    static void Report(NORVA::E_RunnerColliderEvent e) { Player()->onChangeAttributes.Invoke(Player(), e, 0.0f); }

    // Empties the gauge: the race ends within a frame while draining.
    static void RunOutOfEnergy() {
        Gauge()->SetCurEnergyValue(0.01f);
        Seconds(0.1f);
    }
    // The end of the race and the dialog's count-up (1 s wait, 1.5 s count).
    static void FinishAndCount() {
        RunOutOfEnergy();
        Seconds(2.7f);
    }

    // A touch pressed at `from`, moved halfway and then fully by `offset`
    // (`gap` seconds between the steps, y up), and released.
    static void Swipe(engine::Vector2 offset, float gap = kFrame, engine::Vector2 from = kSwipeStart) {
        engine::Input::TouchDown(0, from);
        engine::Player::Step(kFrame);
        engine::Input::TouchMove(0, from + offset * 0.5f);
        Seconds(gap);
        engine::Input::TouchMove(0, from + offset);
        engine::Player::Step(kFrame);
        engine::Input::TouchUp(0, from + offset);
        engine::Player::Step(kFrame);
    }

    VideoHost mHost;
    std::filesystem::path mPrefsFolder;
    nlohmann::json mDoc;
    std::vector<std::string> mSceneRequests;
};

}  // namespace racescenetest
