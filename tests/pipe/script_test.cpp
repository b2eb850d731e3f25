// The bundled pipe game script, played by the game executable from the
// pipe game's own scene: a picture of every screen, the scene loaded again
// at each restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "fixtures/EngineTest.h"
#include "tests/engine/scene/game_exe_util.h"

namespace {
namespace fs = std::filesystem;

// Runs the game as a separate process, so the checks rest on its exit code, its output and the
// pictures it writes.
class PipeScriptTest : public EngineTest {};

TEST_F(PipeScriptTest, TheScriptPlaysThePipeGameThroughItsScreens) {
    std::error_code ec;
    // A build without the executable skips the test instead of failing it.
    if (!fs::is_regular_file(gameexe::GameBinary(), ec)) GTEST_SKIP() << "the game executable is not built";
    // The process id keeps test runs at the same time apart, and leftovers under the same name are
    // removed first. A fresh folder also means that the game starts without saved preferences.
    const fs::path folder = fs::temp_directory_path() / ("pipe_script_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const fs::path shots = folder / "shots";
    const gameexe::RunResult r = gameexe::RunGame("--data '" GAME_DATA_DIR "' --scene PipeGame --input '" GAME_DATA_DIR
                                                  "/scripts/pipe_game.txt' --persistent '" +
                                                  (folder / "p").string() + "' --shots '" + shots.string() + "'");
    // Stops here on failure, with the game's output as the message, because the later checks would
    // only repeat the same problem.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* shot : {"pipe-menu", "pipe-game", "pipe-won", "pipe-shop", "pipe-lost", "pipe-revived",
                             "pipe-lost-again", "pipe-menu-again"})
        EXPECT_TRUE(fs::is_regular_file(shots / (std::string(shot) + ".png"))) << shot << "\n" << r.output;
    size_t loads = 0;
    // Each search begins one character after the last match, so the same line is not counted
    // twice.
    for (size_t at = r.output.find("Loaded scene PipeGame"); at != std::string::npos;
         at = r.output.find("Loaded scene PipeGame", at + 1))
        ++loads;
    EXPECT_EQ(loads, 3u) << r.output;  // the start and two restarts
    EXPECT_EQ(r.output.find("error: "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("warning: "), std::string::npos) << r.output;

    // An unknown scene name must end the game with code 2 and a message that repeats the name.
    const gameexe::RunResult bad = gameexe::RunGame(
        "--data '" GAME_DATA_DIR "' --scene NoSuchScene --input none --persistent '" + (folder / "p").string() + "'");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--scene: no scene 'NoSuchScene'"), std::string::npos) << bad.output;
    fs::remove_all(folder);
}

}  // namespace
