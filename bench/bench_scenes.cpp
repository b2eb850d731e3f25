// The game's scenes on their bundled data: the cost of a frame of each scene
// (the dress-up pages idle and scrolling their item lists, the race with its
// runners and track), the heap allocations of those frames (frames that load
// a scene apart), and the main road
// played as the game executable plays it, with its longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "BundledGame.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "framework/progress/GameProgressData.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// A fresh game on the bundled data, its preferences in a new temporary
// folder (on disk, as the game keeps them), started as the executable
// starts it: from the first scene of the build list.
class Game : public benchgame::BundledGame {
public:
    Game() : BundledGame("bench_scenes") { SceneManager::LoadScene(0); }

    static void Run(float seconds) {
        for (int f = 0; f < static_cast<int>(seconds / kDt + 0.5f); ++f) Player::Step(kDt);
    }
};

// A touch scrolling a list: down, a slow drag one way over 60 frames, up,
// and the same back.
class Scroller {
public:
    Scroller(Vector2 from, Vector2 to) : mFrom(from), mTo(to) {}
    void Frame() {
        const int phase = mFrame % 60;
        const bool back = (mFrame / 60) % 2 == 1;
        const Vector2 a = back ? mTo : mFrom, b = back ? mFrom : mTo;
        const Vector2 at = a + (b - a) * (static_cast<float>(phase) / 59.0f);
        if (phase == 0) Input::TouchDown(0, at);
        else if (phase == 59) Input::TouchUp(0, at);
        else Input::TouchMove(0, at);
        ++mFrame;
    }

private:
    Vector2 mFrom, mTo;
    int mFrame = 0;
};

// Args: none; the scene name, and whether its item list scrolls, are captured.
void BM_SceneFrame(benchmark::State& state, const std::string& scene, bool scroll) {
    Game game;
    Game::Run(4.0f);  // the start-up scenes and the title page
    NORVA::GameProgressData::Instance()->SetRaceNewbieTutorial(false);
    SceneManager::LoadScene(scene);
    Game::Run(4.0f);  // the load, the page's entrance and the race's countdown
    Scroller scroller({1144.0f, 250.0f}, {1144.0f, 550.0f});
    // One frame outside the count: a scroll's first touch sets up its records.
    if (scroll) scroller.Frame();
    Player::Step(kDt);
    // Frames that load a scene (a page that moves on by itself, as the title
    // video does) are counted apart: the figure is of steady frames.
    int loads = 0;
    const auto token = SceneManager::SceneLoaded().Add([&loads](Scene, LoadSceneMode) { ++loads; });
    long long steadyAllocations = 0, loadFrames = 0;
    {
        benchalloc::SiteRecorder sites(scene.c_str());
        for (auto _ : state) {
            const int loadsBefore = loads;
            const bool pendingBefore = SceneManager::HasPendingOperations();
            const long long before = benchalloc::Allocations();
            if (scroll) scroller.Frame();
            Player::Step(kDt);
            const long long made = benchalloc::Allocations() - before;
            if (loads != loadsBefore || pendingBefore || SceneManager::HasPendingOperations()) ++loadFrames;
            else steadyAllocations += made;
        }
    }
    SceneManager::SceneLoaded().Remove(token);
    const long long steadyFrames = std::max<long long>(1, state.iterations() - loadFrames);
    state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);
    state.counters["load_frames"] = static_cast<double>(loadFrames);
    state.SetLabel("at the end: " + SceneManager::GetActiveScene().name);
}
BENCHMARK_CAPTURE(BM_SceneFrame, TitleVideo, std::string("TitleVideo"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, MainPage, std::string("MainPage"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Main, std::string("Main"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P001, std::string("P001"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P001_Scrolling, std::string("P001"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P002, std::string("P002"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P002_Scrolling, std::string("P002"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, LoadingScene, std::string("LoadingScene"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, LoadingBlankScene, std::string("LoadingBlankScene"), false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, QDLoadingScene, std::string("QDLoadingScene"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P003, std::string("P003"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P006, std::string("P006"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P004, std::string("P004"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, P005, std::string("P005"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, PipeGame, std::string("PipeGame"), false)->Unit(benchmark::kMicrosecond);
// 40 s of racing: the race ends when its energy runs out.
BENCHMARK_CAPTURE(BM_SceneFrame, P007, std::string("P007"), false)->Unit(benchmark::kMicrosecond)->Iterations(2400);

// The main road of data/scripts/main_road.txt as the executable plays it:
// its wall and CPU time, how many times faster than real time, and its
// longest frame.
void BM_MainRoad(benchmark::State& state) {
    InputScript input;
    std::string error;
    if (!input.LoadFile(std::filesystem::path(GAME_DATA_DIR) / "scripts/main_road.txt", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gameSeconds = 0.0, longest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        InputScript road = input;
        {
            Game game;
            state.ResumeTiming();
            const long frames = static_cast<long>((road.Events().back().time + 5.0) * 60.0 + 0.5);
            for (long f = 0; f < frames; ++f) {
                const auto start = std::chrono::steady_clock::now();
                road.FeedUntil(static_cast<double>(f + 1) / 60.0);
                Player::Step(kDt);
                longest =
                    std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            gameSeconds += static_cast<double>(frames) / 60.0;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);  // game seconds per wall second
    state.counters["longest_frame_ms"] = longest * 1000.0;
}
BENCHMARK(BM_MainRoad)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
