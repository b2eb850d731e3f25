#pragma once
// The princess dress-up page as the game data has it: data/scenes/P001.json
// loaded headless with a fixed frame step, preferences in a fresh temporary
// folder, scene-change requests recorded instead of carried out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "characters/ScrollContainer.h"
#include "characters/ScrollItem.h"
#include "characters/ScrollItemTemplate.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "engine/runtime/Input.h"
#include "framework/progress/GameProgressData.h"
#include "framework/sound/QDSound2D.h"
#include "minigames/care/P001Role.h"
#include "minigames/care/P001Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "shell/pages/PBase.h"
#include "fixtures/EngineTest.h"
#include "fixtures/TempFolder.h"

namespace p001test {

constexpr float kFrame = 1.0f / 60.0f;

inline void Seconds(float s) { engine::Player::StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

class P001Test : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::Open(mPrefsFolder);
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Application::SetPersistentDataPath(mPrefsFolder);
        Restart();
        std::string error;
        ASSERT_TRUE(
            engine::SceneLoader::ReadJsonFile(std::filesystem::path(GAME_DATA_DIR) / "scenes/P001.json", mDoc, error))
            << error;
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    // A fresh engine on the same (emptied) preference store, for one more
    // case of a table.
    void Restart() {
        engine::Player::ResetAll();
        engine::PlayerPrefs::DeleteAll();
        mSceneRequests.clear();
        NORVA::PBase::SetSceneChangeHandler(
            [this](const std::string& scene, const std::string&, float) { mSceneRequests.push_back(scene); });
    }

    // Builds the scene (a sound player beside it, as the application keeps
    // one) and runs until the list has slid in.
    void OpenScene() {
        if (!engine::GameObject::Find("_NVLibraryHost_")) {
            engine::GameObject* host = engine::GameObject::Create("_NVLibraryHost_");
            host->AddComponent<NORVA::QDSound2D>();
            engine::Object::DontDestroyOnLoad(host);
            NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        }
        engine::SceneManager::RegisterSceneJson("P001", mDoc);
        engine::SceneManager::LoadScene("P001");
        engine::Player::Step(kFrame);
        ASSERT_NE(Page(), nullptr);
        // Loaded at the first 0.1 s check; the list arrives 0.9 s later.
        for (int i = 0; i < 180 && List()->GetCurItemType().empty(); ++i) engine::Player::Step(kFrame);
        ASSERT_FALSE(List()->GetCurItemType().empty()) << "the list never arrived";
    }

    // Closes the preference store and opens it again on the same folder.
    void ReopenPrefs() {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(mPrefsFolder);
    }

    static NORVA::P001Scene* Page() { return engine::GameObject::FindObjectOfType<NORVA::P001Scene>(); }
    static NORVA::ScrollContainer* List() { return Page()->GetScrollContainer(); }
    static NORVA::P001Role* Role() { return Page()->GetRole(); }

    // The cell of an item key.
    static NORVA::ScrollItem* Cell(const std::string& type, const std::string& key) {
        for (NORVA::ScrollItem* cell : List()->GetScrollItems(type))
            if (cell->key == key) return cell;
        ADD_FAILURE() << "no cell " << key << " in tab " << type;
        return nullptr;
    }
    // A click on the cell as its icon raises it, through the list.
    static void Click(NORVA::ScrollItem* cell) {
        if (cell) cell->OnClick.Invoke(cell);
    }
    static void Click(const std::string& type, const std::string& key) { Click(Cell(type, key)); }

    static engine::GameObject* NextButton() { return Page()->GetNextButton(); }
    static bool NextShown() { return NextButton() && NextButton()->ActiveSelf(); }

    static std::string Saved(const std::string& slot) {
        return NORVA::GameProgressData::Instance()->QueryDress("1001", slot);
    }

    TempFolder mPrefs{"p001_prefs"};  // removed with the fixture
    const std::filesystem::path& mPrefsFolder = mPrefs.Path();
    nlohmann::json mDoc;
    std::vector<std::string> mSceneRequests;
};

}  // namespace p001test
