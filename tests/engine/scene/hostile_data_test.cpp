// Hostile data given to the game executable: each input is reported with its
// own log line, and the game either goes on to the end of its run or exits at
// once with a failure status and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/scene/game_exe_util.h"
#include "tests/engine/scene/test_util.h"

namespace {
namespace fs = std::filesystem;

// Builds balanced brackets, so Nested(2) is [[]]. The text is valid JSON at any depth, and depth
// is the only thing unusual about it.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Takes the extra objects as ready JSON text and pastes it in unchecked, which lets a case supply
// extreme values. The comma is added only when there is text, so an empty string still gives a
// valid scene holding just the camera.
std::string StartScene(const std::string& objects) {
    return R"({"objects": [{"name": "Main Camera", "tag": "MainCamera"})" + (objects.empty() ? "" : ", " + objects) +
           "]}";
}

// "Start" comes first and so remains the start scene; the other 60,000 names have no scene file
// behind them.
std::string LongBuildList() {
    std::string list = R"({"scenes": ["Start")";
    for (int i = 0; i < 60000; ++i) list += ", \"Level/S" + std::to_string(i) + "\"";
    return list + "]}";
}

// One run of the game: the files and options it gets, and the exit code and log lines expected
// from it.
struct HostileCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // written over a build list and start scene
    std::string args;                                        // "{d}" stands for the data folder
    int exitCode;
    std::vector<std::string> lines;  // each must appear in the output
};

TEST(HostileDataTest, EachInputIsReportedAndTheGameGoesOnOrExitsWithItsStatus) {
    std::error_code ec;
    if (!fs::is_regular_file(gameexe::GameBinary(), ec)) GTEST_SKIP() << "the game executable is not built";
    // No script and half a second of play, which is 30 frames at the default rate. Finding that
    // count in the output proves the game went on to its planned end after the bad input.
    const std::string run = "--data '{d}' --persistent '{d}/p' --input none --seconds 0.5";
    const std::string ranOn = "Ran 30 frames";
    const std::vector<HostileCase> cases = {
        {"an array 50,000 deep in a field",
         {{"scenes/Start.json",
           StartScene(R"({"name": "Deep", "components": [{"type": "MeshRenderer", "sortingOrder": )" + Nested(50000) +
                      "}]}")}},
         run,
         0,
         {"component MeshRenderer: the value of field 'sortingOrder' is nested deeper than 200 levels", ranOn}},
        {"an array 100,000 deep as the layer",
         {{"scenes/Start.json", StartScene(R"({"name": "Deep", "layer": )" + Nested(100000) + "}")}},
         run,
         0,
         {"object 'Deep': unknown layer [[[[[[[[[...]]]]]]]]]\n", ranOn}},
        {"numbers too large for integer fields",
         {{"scenes/Start.json", StartScene(R"({"name": "Big", "components": [
              {"type": "UITexture", "width": 1e30}, {"type": "MeshRenderer", "sortingOrder": -1e300}]})")}},
         run,
         0,
         {"object 'Big' component UITexture: field 'width': the number 1e+30 does not fit an integer field; "
          "2147483647 is used",
          "object 'Big' component MeshRenderer: field 'sortingOrder': the number -1e+300 does not fit an integer "
          "field; -2147483648 is used",
          ranOn}},
        {"a particle rate of 1e10 a second",
         {{"scenes/Start.json", StartScene(R"({"name": "Sparks", "components": [
              {"type": "ParticleSystem", "rateOverTime": 1e10, "maxParticles": 100000}]})")}},
         run,
         0,
         {ranOn}},
        {"NUL characters in paths",
         {{"build.json", R"({"scenes": ["Start", "Bad\u0000Scene"]})"},
          {"scenes/Start.json", StartScene(R"({"name": "Paths", "components": [
              {"type": "UISprite", "atlas": "At\u0000las"}, {"type": "AudioSource", "clip": "Cl\u0000ip"}]})")}},
         run,
         0,
         {"build entry 'Bad?Scene' refused", "UIAtlas: refusing the path 'At?las'", "AudioClip: refused path \"Cl?ip\"",
          ranOn}},
        {"input-script times beyond the longest run",
         {{"input.txt", "1e12 key escape\n1e300 tap 1 1\n0.1 key escape\n"}},
         "--data '{d}' --persistent '{d}/p' --input '{d}/input.txt'",
         0,
         {"input.txt:1: the time is beyond the longest run of 10000000 seconds (skipped)",
          "input.txt:2: ", "Ran 306 frames"}},
        {"a build list of 60,000 entries", {{"build.json", LongBuildList()}}, run, 0, {"Loaded scene Start", ranOn}},
        {"--input naming a folder",
         {},
         "--data '{d}' --persistent '{d}/p' --input '{d}/scenes'",
         2,
         {"game: --input: ", "scenes is a folder, not a script"}},
        {"a start scene that cannot be read",
         {{"build.json", R"({"scenes": ["Missing", "Start"]})"}},
         run,
         1,
         {"Scene 'Missing' couldn't be loaded", "error: the start scene 'Missing' could not be loaded",
          "Ran 1 frames"}},
        {"a persistent folder below a file",
         {{"p", "not a folder"}},
         run,
         1,
         {"game: the persistent folder ", "/p is unusable: "}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so neither its files nor anything the game saved can
        // reach the next one.
        scenetest::TempData data;
        data.Write("build.json", R"({"scenes": ["Start"]})");
        data.Write("scenes/Start.json", StartScene(""));
        // Written after the two defaults, so a case that names build.json or the start scene
        // replaces the default, and a case without files runs on the defaults alone.
        for (const auto& [file, text] : c.files) data.Write(file, text);
        std::string args = c.args;
        // Replaces each "{d}" in turn, searching from the start again after every replacement.
        // This ends only as long as the folder's own path does not contain "{d}".
        for (size_t at; (at = args.find("{d}")) != std::string::npos;) args.replace(at, 3, data.Path().string());
        const gameexe::RunResult r = gameexe::RunGame(args);
        // Some inputs are huge and may be echoed, so a failure message shows at most the first
        // 4000 characters.
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output.substr(0, 4000);
        for (const std::string& line : c.lines) EXPECT_NE(r.output.find(line), std::string::npos) << line;
        // Output is collected by length and not as a C string, so a NUL printed by the game would
        // be kept and found here.
        EXPECT_EQ(r.output.find('\0'), std::string::npos);
    }
}

}  // namespace
