#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// The application's settings and folders.
class Application {
public:
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    // The game's bundled data (scenes, templates, resources).
    static const std::filesystem::path& DataFolder() { return s_dataFolder; }
    static void SetDataFolder(const std::filesystem::path& p) { s_dataFolder = p; }
    // Files the game writes (preferences, photos); created when set.
    static const std::filesystem::path& PersistentDataPath() { return s_persistentFolder; }
    static void SetPersistentDataPath(const std::filesystem::path& p);
    // Read-only files that ship with the game: "streaming" below the data folder.
    static std::filesystem::path StreamingAssetsPath() { return s_dataFolder / "streaming"; }
    static const std::string& ProductName() { return s_productName; }

    // Asks the loop to stop after the current frame; quitting saves preferences.
    static void Quit();
    static bool IsQuitRequested() { return s_quitRequested; }
    static void Reset();

private:
    static inline int s_targetFrameRate = -1;
    static inline std::filesystem::path s_dataFolder = "data";
    static inline std::filesystem::path s_persistentFolder;
    static inline std::string s_productName = "PrincessStable";
    static inline bool s_quitRequested = false;
};

// Screen size in pixels and density; settable, as a phone would report them.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static float Dpi() { return s_dpi; }
    static void SetResolution(int width, int height) {
        s_width = width > 0 ? width : 1;
        s_height = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { s_dpi = dpi; }
    static void Reset() {
        s_width = 1334;
        s_height = 750;
        s_dpi = 326.0f;
    }

private:
    static inline int s_width = 1334;
    static inline int s_height = 750;
    static inline float s_dpi = 326.0f;
};

}  // namespace engine
