#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Command-line options of the game executable.
struct GameOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path persistentFolder;
    // The input script; when none is given, the data folder's default script
    // (kDefaultScript) if it has one. "none" runs without a script.
    std::filesystem::path inputFile;
    bool inputGiven = false;
    // Where to write a PNG picture of each scene the run reaches (empty: none).
    std::filesystem::path shotsFolder;
    // Where to write a PNG picture of all cameras at the end of the run (empty: none).
    std::filesystem::path screenshotFile;
    // Game seconds to run; below 0: until 5 s after the script's last event
    // (10 s without a script).
    double seconds = -1.0;
    // The scene of the build list to start at (empty: its first).
    std::string startScene;
    int fps = 60;
    bool help = false;
    bool dumpTables = false;
    // Play in a desktop window in real time instead of headless.
    bool window = false;

    // Fills the options from argv (defaults first); false with `error` set on a bad option.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    static std::filesystem::path DefaultPersistentFolder();
    static constexpr const char* kDefaultScript = "scripts/main_road.txt";
};
