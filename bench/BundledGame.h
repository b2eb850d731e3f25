#pragma once
// A fresh engine on the game's bundled data, as the executable starts it:
// no log capture and no sound log (a long run would keep every line and every
// start), preferences opened in a new temporary folder, the build list read.
// No scene is loaded; the benchmark loads the one it measures. The engine is
// reset and the folder removed when the object goes.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"

namespace benchgame {

class BundledGame {
public:
    explicit BundledGame(const std::string& tag) {
        static int s_count = 0;
        mFolder = std::filesystem::temp_directory_path() /
                  (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        engine::Player::ResetAll();
        engine::Debug::SetCapture(false);
        engine::Debug::ClearCapture();
        engine::AudioMixer::SetLogging(false);
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Application::SetPersistentDataPath(mFolder);
        engine::PlayerPrefs::Open(mFolder);
        engine::SceneManager::Initialize(GAME_DATA_DIR);
    }
    ~BundledGame() {
        engine::Player::Shutdown();
        engine::World::Get().Clear();
        engine::PlayerPrefs::Close();
        engine::Player::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }
    BundledGame(const BundledGame&) = delete;
    BundledGame& operator=(const BundledGame&) = delete;

    const std::filesystem::path& Folder() const { return mFolder; }

private:
    std::filesystem::path mFolder;
};

}  // namespace benchgame
