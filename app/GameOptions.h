#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Command-line options of the game executable.
struct GameOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path persistentFolder;
    std::filesystem::path inputFile;
    // Where to write a PNG picture of all cameras at the end of the run (empty: none).
    std::filesystem::path screenshotFile;
    double seconds = 10.0;
    int fps = 60;
    bool help = false;

    // Fills the options from argv (defaults first); false with `error` set on a bad option.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    static std::filesystem::path DefaultPersistentFolder();
};
