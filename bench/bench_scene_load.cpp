// The load of each scene of data/build.json on the bundled data, as the game
// does it: a single load from the empty loading scene while the start scene's
// kept objects live, built and woken in the frame that takes the request.
// Templates stay cached between loads, as they do in the game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BundledGame.h"

#include "engine/runtime/Clock.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace {
namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;
const fs::path kData = GAME_DATA_DIR;
const char* const kBlankScene = "LoadingBlankScene";

std::vector<std::string> BuildScenes() {
    nlohmann::json build;
    std::string error;
    std::vector<std::string> out;
    if (!engine::SceneLoader::ReadJsonFile(kData / "build.json", build, error)) return out;
    for (const auto& s : build.value("scenes", nlohmann::json::array())) out.push_back(s.get<std::string>());
    return out;
}

void BM_SceneLoad(benchmark::State& state, const std::string& scene) {
    benchgame::BundledGame game("bench_scene_load");
    engine::Clock::SetFixed({2026, 3, 14, 10, 0, 0});
    engine::SceneManager::LoadScene(0);
    engine::Player::Step(kDt);
    // One untimed load fills the template caches.
    engine::SceneManager::LoadScene(scene);
    engine::Player::Step(kDt);
    for (auto _ : state) {
        // The game enters a scene from the empty loading scene; leaving the old one is not timed.
        state.PauseTiming();
        engine::SceneManager::LoadScene(kBlankScene);
        engine::Player::Step(kDt);
        state.ResumeTiming();
        engine::SceneManager::LoadScene(scene);
        engine::Player::Step(kDt);
    }
    engine::Clock::Reset();
}

const bool s_registered = [] {
    for (const std::string& scene : BuildScenes())
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + scene).c_str(), BM_SceneLoad, scene)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
}  // namespace

BENCHMARK_MAIN();
