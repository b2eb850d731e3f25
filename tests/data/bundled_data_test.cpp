// The bundled data as the game ships it: every template under data/resources
// loads and every scene of data/build.json loads and runs for 3 game seconds,
// with no warning and no error beyond the game's own progress traces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineTest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "minigames/care/P005Scene.h"
#include "shell/loading/LoadingScene.h"

namespace {
namespace fs = std::filesystem;
using engine::Debug;
using engine::LogLevel;

const fs::path kData = GAME_DATA_DIR;

// Lines the game logs at the error level by design to trace its progress:
// whole lines, and prefixes followed by a value.
bool IsProgressTrace(const std::string& text) {
    static const char* const kLines[] = {"open",         "click",        "takess", "1", "Time has been reset",
                                         "notPlay True", "notPlay False"};
    static const char* const kPrefixes[] = {"Selected ", "sNextScene ", "count", "progress", "CHEK", "value", "unlock"};
    for (const char* line : kLines)
        if (text == line) return true;
    if (text.find(" OnSelectedItem ") != std::string::npos) return true;  // an item cell's name and state
    for (const char* prefix : kPrefixes) {
        const std::string p = prefix;
        if (text.size() > p.size() && text.compare(0, p.size(), p) == 0 &&
            (p.back() == ' ' || std::isdigit(static_cast<unsigned char>(text[p.size()])) || text[p.size()] == '-'))
            return true;
    }
    return false;
}

std::string Complaints() {
    std::string out;
    for (const auto& e : Debug::Captured()) {
        if (e.level == LogLevel::Warning || (e.level == LogLevel::Error && !IsProgressTrace(e.text)))
            out += std::string(e.level == LogLevel::Warning ? "warning: " : "error: ") + e.text + "\n";
    }
    return out;
}

class BundledDataTest : public EngineTest {
protected:
    void SetUp() override {
        static int s_count = 0;
        mPrefs = fs::temp_directory_path() /
                 ("bundled_data_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
        fs::remove_all(mPrefs);
        fs::create_directories(mPrefs);
        Start();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
        engine::Clock::Reset();
        fs::remove_all(mPrefs);
    }
    // A fresh engine on an empty store, as on the first start of the game.
    void Start() {
        engine::Player::ResetAll();
        engine::PlayerPrefs::Close();
        fs::remove_all(mPrefs);
        fs::create_directories(mPrefs);
        engine::PlayerPrefs::Open(mPrefs);
        engine::Application::SetDataFolder(kData);
        engine::Application::SetPersistentDataPath(mPrefs);
        engine::Clock::SetFixed({2026, 3, 14, 10, 0, 0});
        ASSERT_TRUE(engine::SceneManager::Initialize(kData));
        Debug::SetCapture(true);
        Debug::ClearCapture();
    }
    static void Run(float seconds) { engine::Player::StepSeconds(seconds, 1.0f / 60.0f); }
    fs::path mPrefs;
};

TEST_F(BundledDataTest, EveryTemplateLoads) {
    int templates = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "resources")) {
        if (entry.path().extension() != ".json") continue;
        nlohmann::json doc;
        std::string error;
        ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(entry.path(), doc, error)) << entry.path() << ": " << error;
        if (!doc.is_object() || (!doc.contains("object") && !doc.contains("objects"))) continue;  // other data
        std::string path = fs::relative(entry.path(), kData / "resources").replace_extension().generic_string();
        SCOPED_TRACE(path);
        Debug::ClearCapture();
        EXPECT_NE(engine::Resources::Load(path), nullptr);
        EXPECT_EQ(Complaints(), "");
        ++templates;
    }
    EXPECT_GT(templates, 100);
}

TEST_F(BundledDataTest, EverySceneOfTheBuildRunsForThreeSeconds) {
    nlohmann::json build;
    std::string error;
    ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(kData / "build.json", build, error)) << error;
    const auto& scenes = build.at("scenes");
    for (const auto& entry : scenes) {
        const std::string name = entry.get<std::string>();
        SCOPED_TRACE(name);
        Start();
        // The start scene first, as the game does, for what it keeps across loads.
        if (name != scenes.front()) {
            engine::SceneManager::LoadScene(0);
            engine::Player::Step(1.0f / 60.0f);
            Debug::ClearCapture();
        }
        if (name == "LoadingScene")
            NORVA::LoadingScene::GotoScene("MainPage", name, 0.0f);  // it only runs as the way to another scene
        else engine::SceneManager::LoadScene(name);
        Run(3.0f);
        // The page without a page number says so, once, by design.
        const std::string expected =
            name == "P005" ? std::string("error: ") + NORVA::P005Scene::kNoPageError + "\n" : "";
        EXPECT_EQ(Complaints(), expected);
    }
}

}  // namespace
