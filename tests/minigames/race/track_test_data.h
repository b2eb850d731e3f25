/*
 * Writes a throwaway resources folder and makes it the engine's data folder for the lifetime of
 * one TrackTestData object. The constructor writes the templates before switching folders, and the
 * destructor switches back before deleting them. The resource cache is cleared after each switch,
 * so that templates read from one folder do not answer for the other. Tests can add further
 * templates through WriteTemplate.
 */
#pragma once
// A small data folder of track templates for the race track tests: straight
// paths of known lengths, roads whose layout roots hold named alternatives,
// and obstacle variants whose folder is readable from their sound key.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"
#include "engine/scene/Resources.h"

namespace racetracktest {

// Path length of piece type t in the test data.
inline float PathLength(int type) { return 20.0f + static_cast<float>(type); }

class TrackTestData {
public:
    // The current folder is remembered here, before the body replaces it, so that the destructor
    // can put it back.
    TrackTestData() : mPrevious(engine::Application::DataFolder()) {
        static int s_counter = 0;
        // The process id keeps test programs running side by side apart, and the counter separates
        // instances within one process.
        mPath = std::filesystem::temp_directory_path() /
                ("race_track_test_" + std::to_string(::getpid()) + "_" + std::to_string(++s_counter));
        // Process ids get reused, so a folder of the same name may be left from an earlier run;
        // its files must not mix with the new ones.
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath / "resources");
        WriteAll();
        engine::Application::SetDataFolder(mPath);
        engine::Resources::ClearCache();
    }
    ~TrackTestData() {
        engine::Application::SetDataFolder(mPrevious);
        engine::Resources::ClearCache();
        // The error_code overload reports a failed removal without throwing a filesystem error,
        // which would end the program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    // A copy would delete the same folder and restore the previous path a second time, so copying
    // is ruled out.
    TrackTestData(const TrackTestData&) = delete;
    TrackTestData& operator=(const TrackTestData&) = delete;

    // Removes the track templates from the folder (what was read stays read).
    void RemoveTemplates() const { std::filesystem::remove_all(mPath / "resources" / "Entities"); }

    // The path is relative to resources and has no extension. Missing folders are created, and an
    // existing file is overwritten. The temporary stream closes at the end of its statement, so
    // the file is complete on return.
    void WriteTemplate(const std::string& path, const nlohmann::json& object) const {
        const auto file = mPath / "resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << nlohmann::json{{"object", object}}.dump(1);
    }

private:
    static nlohmann::json Layout(const std::string& name, nlohmann::json children) {
        return {{"name", name}, {"children", std::move(children)}};
    }
    // Describes a placeholder to be swapped for a variant; variants is the number of templates to
    // choose from. The height is fixed at 0.
    static nlohmann::json Obstacle(const std::string& name, int variants, float x, float z) {
        return {{"name", name},
                {"position", {x, 0, z}},
                {"components", {{{"type", "RaceObstacle"}, {"randomTypeCount", variants}}}}};
    }
    static nlohmann::json Item(const std::string& name, float x, float z) {
        return {{"name", name}, {"position", {x, 1, z}}};
    }

    // Types 0 to 8 get identical roads and differ in path length, so the kept layout depends on
    // the draws and not on the type.
    void WriteAll() const {
        const std::string prefab = "Entities/RaceScene/Prefab/";
        for (int t = 0; t <= 8; ++t) {
            const float l = PathLength(t);
            WriteTemplate(prefab + "PathSegment/PathSegment_" + std::to_string(t),
                          {{"name", "PathSegment_" + std::to_string(t)},
                           {"components", {{{"type", "SplinePath"}, {"Points", {{0, 0, 0}, {0, 0, l}}}}}}});
            // The variant counts 3, 0 and 1 cover a real choice, no count at all and a single
            // variant.
            nlohmann::json obstacles = {{"name", "ObstaclesRoot"},
                                        {"children",
                                         {Layout("A", {Obstacle("JumpObstacle_0", 3, 3.7f, 5)}),
                                          Layout("B", {Obstacle("HighObstacle_0", 0, -3.7f, 6)}),
                                          Layout("C", {Obstacle("SurfaceObstacle_0", 1, 0, 7)})}}};
            nlohmann::json props = {
                {"name", "PropsRoot"},
                {"children", {Layout("P0", {Item("QuickProp", 0, 8)}), Layout("P1", {Item("MagnetProp", 3.7f, 9)})}}};
            nlohmann::json coins = {
                {"name", "CoinsRoot"},
                {"children",
                 {Layout("C0", {Item("Coin", 0, 2), Item("Coin", 0, 4)}), Layout("C1", nlohmann::json::array())}}};
            WriteTemplate(prefab + "RoadSegment/RoadSegment_" + std::to_string(t),
                          {{"name", "RoadSegment_" + std::to_string(t)}, {"children", {obstacles, props, coins}}});
        }
        // Both category folders hold the same names, and the sound key is what tells them apart.
        for (int cat = 0; cat <= 1; ++cat) {
            const std::string folder = prefab + "Objects/" + std::to_string(cat) + "/";
            auto variant = [&](const std::string& name) {
                WriteTemplate(
                    folder + name,
                    {{"name", name},
                     {"components", {{{"type", "RaceObstacle"}, {"disappearSound", "cat" + std::to_string(cat)}}}}});
            };
            // Three files match the count of 3 on the JumpObstacle_0 placeholder; with fewer, some
            // draws would name a template that does not exist.
            for (int v = 0; v < 3; ++v) variant("JumpObstacle_" + std::to_string(v));
            variant("HighObstacle_0");
            variant("SurfaceObstacle_0");
        }
        // Props and coins lie directly under Objects, outside the category folders, so both
        // categories share them.
        for (const char* name : {"QuickProp", "MagnetProp"})
            WriteTemplate(prefab + "Objects/" + name, {{"name", name}, {"components", {{{"type", "RaceProp"}}}}});
        WriteTemplate(prefab + "Objects/Coin", {{"name", "Coin"}, {"components", {{{"type", "RaceCoin"}}}}});
    }

    std::filesystem::path mPath;
    std::filesystem::path mPrevious;
};

}  // namespace racetracktest
