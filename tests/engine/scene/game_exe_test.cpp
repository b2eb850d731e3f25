// The game executable end to end: start scene, input script, log lines,
// summary and exit codes. Runs the `game` binary built beside this test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineTest.h"
#include "tests/engine/scene/game_exe_util.h"
#include "tests/engine/scene/test_util.h"

namespace {
namespace fs = std::filesystem;
using gameexe::GameBinary;
using gameexe::RunGame;
using gameexe::RunResult;

// The game runs in a process of its own, so these tests judge it by its output, its exit code and
// the files it leaves in the temporary folder.
class GameExeTest : public EngineTest {
protected:
    void SetUp() override {
        std::error_code ec;
        // A skip during set-up keeps the test body from running. GameBinary returns an empty path
        // when it cannot find itself, and that ends in a skip as well.
        if (!fs::is_regular_file(GameBinary(), ec)) GTEST_SKIP() << "the game executable is not built";
    }
    scenetest::TempData mData;
};

TEST_F(GameExeTest, RunsTheStartSceneWithAnInputScript) {
    // Only the first entry is started. "Other" has no scene file here, and the test checks that it
    // is not loaded.
    mData.Write("build.json", R"({"scenes": ["Start", "Other"]})");
    mData.Write("scenes/Start.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10]},
        {"name": "UI Root", "layer": "UI", "components": [{"type": "NoSuchThing"}]}]})");
    // The second line is no event and the fourth names an object that does not exist. Both must be
    // reported, the former with its line number, while the run carries on to its end.
    mData.Write("input.txt", "0.1 tap @UI Root\nthis is not an event\n0.2 key escape\n0.3 tap @Missing\n");
    const fs::path d = mData.Path();
    // RunGame passes this text to a shell, so paths stand in single quotes to survive spaces.
    RunResult r = RunGame("--data '" + d.string() + "' --seconds 0.5 --input '" + (d / "input.txt").string() +
                          "' --persistent '" + (d / "persistent").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Half a second gives 30 frames, which is 60 frames a second when no rate is given.
    for (const char* needle :
         {"Loaded scene Start at ", ", coins 1000\n", "warning: ", "unknown component type 'NoSuchThing'",
          "input.txt:2: ", "no active object named 'Missing'", "Ran 30 frames, 0.500 game seconds, "}) {
        EXPECT_NE(r.output.find(needle), std::string::npos) << needle << "\n" << r.output;
    }
    EXPECT_EQ(r.output.find("Loaded scene Other"), std::string::npos);
    // The folder was not made by the test, so the game must have created it.
    EXPECT_TRUE(fs::is_directory(d / "persistent"));
}

TEST_F(GameExeTest, DefaultScriptDrivesTheRunAndShotsPictureEachScene) {
    mData.Write("build.json", R"({"scenes": ["Start"]})");
    mData.Write("scenes/Start.json", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera"}]})");
    // With no --input option the game picks up this path inside the data folder as its script, so
    // the name must stay as it is. The last event at 1 s plus 5 s gives 6 s, or 360 frames.
    mData.Write("scripts/main_road.txt", "1.0 key escape\n");
    const fs::path d = mData.Path();
    RunResult r = RunGame("--data '" + d.string() + "' --shots '" + (d / "shots").string() + "' --persistent '" +
                          (d / "p").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The run lasts until 5 s after the script's last event.
    EXPECT_NE(r.output.find("Ran 360 frames, 6.000 game seconds"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_regular_file(d / "shots" / "01-Start.png")) << r.output;
    // Turning the script off leaves nothing to set the length, and the run then lasts 600 frames,
    // which is 10 s.
    r = RunGame("--data '" + d.string() + "' --input none --persistent '" + (d / "p").string() + "'");
    EXPECT_NE(r.output.find("Ran 600 frames"), std::string::npos) << r.output;
}

TEST_F(GameExeTest, ShotEventsWriteNamedPicturesIntoTheShotsFolder) {
    mData.Write("build.json", R"({"scenes": ["Start"]})");
    mData.Write("scenes/Start.json", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera"}]})");
    // The second name would climb out of the shots folder and land beside it in the data folder,
    // which is where the test looks for escape.png.
    mData.Write("input.txt", "0.5 shot first\n0.6 shot ../escape\n");
    const fs::path d = mData.Path();
    const std::string run = "--data '" + d.string() + "' --seconds 3 --input '" + (d / "input.txt").string() +
                            "' --persistent '" + (d / "p").string() + "'";
    RunResult r = RunGame(run + " --shots '" + (d / "shots").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(d / "shots" / "first.png")) << r.output;
    EXPECT_NE(r.output.find("input.txt:2: refusing the picture name"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(d / "escape.png"));
    // Without --shots the event is reported, not written.
    r = RunGame(run);
    EXPECT_NE(r.output.find("no picture is taken for 'shot first'"), std::string::npos) << r.output;
}

// The default script plays the main road on the bundled data: every page in
// order, coins spent in the horse scene and won in the race, then the bath
// from the hub and back through the princess scene to the title page.
TEST_F(GameExeTest, TheDefaultScriptPlaysTheMainRoad) {
    // Without --data the bundled game is played. The persistent folder is a new temporary one, so
    // progress saved by other runs cannot change the route or the coins.
    RunResult r = RunGame("--persistent '" + (mData.Path() / "p").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> pages;
    std::vector<int> coins;
    // Walks through the log one scene line at a time, reading the name between "Loaded scene " (13
    // characters) and " at ", then the number after "coins ".
    for (size_t at = r.output.find("Loaded scene "); at != std::string::npos;
         at = r.output.find("Loaded scene ", at + 1)) {
        const size_t nameEnd = r.output.find(" at ", at);
        const std::string name = r.output.substr(at + 13, nameEnd - at - 13);
        // Loading screens are left out of both lists, so a page and its coins keep the same index.
        if (name.find("Loading") != std::string::npos) continue;
        pages.push_back(name);
        coins.push_back(std::stoi(r.output.substr(r.output.find("coins ", nameEnd) + 6)));
    }
    const std::vector<std::string> road = {"Launch", "MainPage", "P001", "MainPage", "TitleVideo", "Main", "P002",
                                           "P007",   "Main",     "P006", "P003",     "P001",       "MainPage"};
    EXPECT_EQ(pages, road) << r.output;
    // Stops the test here if the lists differ in length, because the fixed indexes below would
    // otherwise read past the end.
    ASSERT_EQ(coins.size(), road.size());
    // Coins are logged when a scene loads, so what a page spends or earns shows on the next entry:
    // P002 is entry 6 and its purchases appear at 7, and the winnings of P007 appear at 8.
    EXPECT_LT(coins[7], coins[6]);  // items bought in the horse scene
    EXPECT_GT(coins[8], coins[7]);  // the race's coins credited
}

TEST_F(GameExeTest, TheBundledDataRunsCleanly) {
    RunResult r = RunGame("--seconds 0.2 --persistent '" + (mData.Path() / "p").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Makes sure that a scene was loaded, since a run that printed nothing would also contain no
    // warnings or errors.
    EXPECT_NE(r.output.find("Loaded scene "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("warning:"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
}

TEST_F(GameExeTest, DumpTablesPrintsTheItemTablesAsJson) {
    RunResult r = RunGame("--dump-tables");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Parsing without exceptions turns bad input into a value that is not an object, which the
    // next check catches. The output includes stderr, so a stray log line would also make the
    // parse fail.
    const nlohmann::json doc = nlohmann::json::parse(r.output, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << r.output.substr(0, 200);
    for (const char* table : {"dressup", "items", "defaults"}) EXPECT_GT(doc[table].size(), 10u) << table;
    bool found = false;
    // One known row is looked up by three of its columns, which shows that values land under the
    // right names and not just that rows exist.
    for (const auto& row : doc["dressup"])
        found |= row["key"] == "Dress_05" && row["type"] == "Dress" && row["resName"] == "dress_05";
    EXPECT_TRUE(found);
    EXPECT_EQ(r.output.find("Loaded scene"), std::string::npos);  // nothing runs
}

TEST_F(GameExeTest, BadOptionsExitWithTwo) {
    const std::string p = " --persistent '" + (mData.Path() / "p").string() + "'";
    // The list mixes values that are no number, numbers out of range, an unknown option, options
    // without a value and paths that do not exist.
    for (const std::string args : {"--seconds abc", "--seconds -1", "--fps 0", "--fps 2.5", "--bogus", "--data",
                                   "--data /nonexistent/folder", "--input /nonexistent/input.txt", "--shots"}) {
        RunResult r = RunGame(args + p);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        // The exit code alone would not tell the user what was wrong, so a message with the
        // program's prefix is required too.
        EXPECT_NE(r.output.find("game: "), std::string::npos) << args;
    }
    EXPECT_EQ(RunGame("--help").exitCode, 0);
}

}  // namespace
