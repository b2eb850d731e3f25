/*
 * Turns the command line into the settings main reads before it starts the engine. Parse puts in
 * the default folders, then walks the arguments once from left to right and stores each value as
 * it passes its check, so a repeated option keeps its last value. It stops at the first bad
 * argument, and main then prints the error with the usage text. Paths are only stored here; main
 * tests the folders and loads the script.
 */
#include "app/GameOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/scene/InputScript.h"

#ifndef GAME_DATA_DIR
// Must be a string literal, because Usage joins it to its neighbouring literals. This fallback is
// relative, so it depends on the working directory.
#define GAME_DATA_DIR "data"
#endif

namespace {
// Accepts the text only when strtod consumes it to the end: "5" passes, "5s" stops at the "s" and
// fails. `out` may be overwritten even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
    // Without this test an empty text would pass as 0, since strtod would stop at its start, which
    // is also its end.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The finite test refuses "inf", "nan" and overflow such as "1e999".
    return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

std::filesystem::path GameOptions::DefaultPersistentFolder() {
    // A variable that is set but empty counts as unset, so the search moves on to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "PrincessStable";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "PrincessStable";
    // With neither variable usable, the folder is relative to the working directory.
    return std::filesystem::path(".PrincessStable");
}

std::string GameOptions::Usage() {
    return "usage: game [--data DIR] [--seconds N] [--input FILE] [--persistent DIR] [--fps N] [--screenshot FILE.png]\n"
           "            [--shots DIR] [--scene NAME] [--window] [--dump-tables]\n"
           "  --data DIR        the game data folder (default: " GAME_DATA_DIR
           ")\n"
           "  --seconds N       game seconds to run (default: until 5 s after the script's\n"
           "                    last event, 10 without a script)\n"
           "  --input FILE      a timed input script (taps, keys, touches); default: the data\n"
           "                    folder's scripts/main_road.txt when it has one; 'none': no script\n"
           "  --persistent DIR  where preferences are kept (default: $XDG_DATA_HOME/PrincessStable)\n"
           "  --fps N           frames per game second (default: 60)\n"
           "  --screenshot FILE write a PNG picture of all cameras at the end of the run\n"
           "  --shots DIR       write a PNG picture of each scene the run reaches into DIR\n"
           "  --scene NAME      start at that scene of the build list instead of its first\n"
           "  --window          play in a desktop window in real time (default: headless); the\n"
           "                    default script is not played, and the run lasts until the window\n"
           "                    closes unless --seconds is given\n"
           "  --dump-tables     print the item tables as JSON (for the stand-in generator) and exit\n";
}

bool GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    // Only the two folders are reset here; the other fields rely on their initialisers, so Parse
    // expects a fresh object.
    dataFolder = GAME_DATA_DIR;
    persistentFolder = DefaultPersistentFolder();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first "=" only, so "--input=a=b" gives the value "a=b".
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Parsing goes on after this, so a bad option later in the line still fails.
        if (name == "--help" || name == "-h") {
            help = true;
            continue;
        }
        if (name == "--dump-tables") {
            dumpTables = true;
            continue;
        }
        if (name == "--window") {
            window = true;
            continue;
        }
        // Each option handled in the chain below must be listed here, because the chain's last
        // branch takes whatever is left as --fps.
        if (name != "--data" && name != "--seconds" && name != "--input" && name != "--persistent" && name != "--fps" &&
            name != "--screenshot" && name != "--shots" && name != "--scene") {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
        // "--data=" counts as having a value, an empty one, which the checks below refuse.
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--data") {
            if (value.empty()) return error = "--data needs a folder", false;
            dataFolder = value;
        } else if (name == "--persistent") {
            if (value.empty()) return error = "--persistent needs a folder", false;
            persistentFolder = value;
        } else if (name == "--input") {
            if (value.empty()) return error = "--input needs a file", false;
            // "none" becomes an empty path, while inputGiven still keeps main from choosing the
            // default script.
            inputFile = value == "none" ? std::filesystem::path() : std::filesystem::path(value);
            inputGiven = true;
        } else if (name == "--screenshot") {
            if (value.empty()) return error = "--screenshot needs a file", false;
            screenshotFile = value;
        } else if (name == "--shots") {
            if (value.empty()) return error = "--shots needs a folder", false;
            shotsFolder = value;
        } else if (name == "--scene") {
            if (value.empty()) return error = "--scene needs a scene name", false;
            startScene = value;
        } else if (name == "--seconds") {
            // A negative number must be refused because main reads it as "not given"; 0 is valid
            // and still runs one frame.
            if (!ParseNumber(value, seconds) || seconds < 0.0 || seconds > engine::InputScript::kMaxTime)
                return error = "--seconds needs a number of seconds (0 or more), not '" + value + "'", false;
        } else {
            double f = 0;
            // Parsing as a double lets "60.0" pass as 60 and "30.5" be refused. The lower bound
            // also keeps main's 1 / fps from dividing by zero.
            if (!ParseNumber(value, f) || f < 1.0 || f > 1000.0 || f != std::floor(f))
                return error = "--fps needs a whole number from 1 to 1000, not '" + value + "'", false;
            fps = static_cast<int>(f);
        }
    }
    return true;
}
