// The pipe game played by its bot for a number of game seconds on a seeded
// random source: games won and lost, the best score, the level reached, rings
// cut, blocks made and freed, props made, frames, and the cost of a frame;
// and the heap allocations of the frames of that play that load no level.
//
// `bench_pipe --write-script` prints instead the input-script lines of the
// bot's first game from the menu through its result and restart, tapping the
// screens' buttons, on the random source the game executable starts with (the
// first part of data/scripts/pipe_game.txt was made so).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "PipeBot.h"
#include "engine/core/World.h"

namespace {

using pipebench::PipeBot;

// Args: game seconds.
void BM_PipeBot(benchmark::State& state) {
    const float seconds = static_cast<float>(state.range(0));
    PipeBot::Figures total;
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PipeBot bot(20261227u + static_cast<uint32_t>(iterations));
            if (!bot.IsReady()) {
                state.SkipWithError("the pipe game could not be loaded from the bundled data");
                break;
            }
            state.ResumeTiming();
            const long frames = static_cast<long>(seconds / PipeBot::kDt + 0.5f);
            for (long f = 0; f < frames; ++f) bot.Step();
            state.PauseTiming();
            const PipeBot::Figures f = bot.Result();
            total.won += f.won;
            total.lost += f.lost;
            total.bestScore = std::max(total.bestScore, f.bestScore);
            total.level = std::max(total.level, f.level);
            total.ringsCut += f.ringsCut;
            total.blocksMade += f.blocksMade;
            total.blocksFreed += f.blocksFreed;
            total.propsMade += f.propsMade;
            total.frames += f.frames;
            ++iterations;
        }
        state.ResumeTiming();
    }
    if (iterations == 0) return;
    const double n = iterations;
    state.counters["games_won"] = total.won / n;
    state.counters["games_lost"] = total.lost / n;
    state.counters["best_score"] = total.bestScore;
    state.counters["level"] = total.level;
    state.counters["rings_cut"] = total.ringsCut / n;
    state.counters["blocks_made"] = total.blocksMade / n;
    state.counters["blocks_freed"] = total.blocksFreed / n;
    state.counters["props_made"] = total.propsMade / n;
    state.counters["frames"] = static_cast<double>(total.frames) / n;
    state.counters["frame_cost"] = benchmark::Counter(static_cast<double>(total.frames),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PipeBot)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bot's play (menu, games, results) frame by frame, counting the heap
// allocations of every frame that loads no level (the frame whose decision
// restarts the scene is left out, as is the first load in the constructor),
// and apart those of the steady frames among them: the frames that build no
// new object (no block, obstacle, prop or burst that the field has not had
// before; counted before the frame's destruction, so that a block built and
// one destroyed in the same frame still count as a build).
// Args: game seconds.
void BM_PipePlayFrame(benchmark::State& state) {
    const long frames = static_cast<long>(static_cast<float>(state.range(0)) / PipeBot::kDt + 0.5f);
    long long allocations = 0, steadyAllocations = 0, most = 0, mostSteady = 0;
    long counted = 0, steady = 0, allocating = 0, loads = 0;
    for (auto _ : state) {
        PipeBot bot(20261227u);
        if (!bot.IsReady()) {
            state.SkipWithError("the pipe game could not be loaded from the bundled data");
            break;
        }
        size_t beforeDestruction = 0;
        const int hook = engine::Player::AddHook(engine::FramePhase::Render, [&beforeDestruction] {
            beforeDestruction = engine::World::Get().ObjectCount();
        });
        benchalloc::SiteRecorder sites("pipe game play");
        const bool recording = benchalloc::g_recording;
        for (long f = 0; f < frames; ++f) {
            const long long before = benchalloc::Allocations();
            const size_t objects = engine::World::Get().ObjectCount();
            bot.Decide();
            const bool load = engine::SceneManager::HasPendingOperations();
            if (load) benchalloc::g_recording = false;
            engine::Player::Step(PipeBot::kDt);
            benchalloc::g_recording = recording;
            if (load) {
                ++loads;
                continue;
            }
            const long long n = benchalloc::Allocations() - before;
            allocations += n;
            most = std::max(most, n);
            allocating += n > 0 ? 1 : 0;
            ++counted;
            if (beforeDestruction > objects) continue;
            steadyAllocations += n;
            mostSteady = std::max(mostSteady, n);
            ++steady;
        }
        engine::Player::RemoveHook(hook);
    }
    if (counted == 0) return;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(counted);
    state.counters["frames_allocating"] = static_cast<double>(allocating);
    state.counters["most_in_a_frame"] = static_cast<double>(most);
    state.counters["steady_allocs_per_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(std::max(1L, steady));
    state.counters["most_in_a_steady_frame"] = static_cast<double>(mostSteady);
    state.counters["building_frames"] = static_cast<double>(counted - steady);
    state.counters["level_loads"] = static_cast<double>(loads);
    state.counters["frames"] = static_cast<double>(counted);
}
BENCHMARK(BM_PipePlayFrame)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(1);

// The time of an event fed before frame `frame` (0-based), as the executable
// feeds them: the frame runs every event up to its end time.
double EventTime(long frame) { return std::floor(static_cast<double>(frame + 1) / 60.0 * 1e4) / 1e4; }

int WriteScript() {
    PipeBot bot(engine::Random::kDefaultSeed, true);
    if (!bot.IsReady()) return 1;
    // The executable's first frame loads the scene; the bot's constructor ran it.
    for (long frame = 1; frame < 60L * 600; ++frame) {
        const PipeBot::Touch t = bot.Decide();
        const double at = EventTime(frame);
        switch (t) {
            case PipeBot::Touch::Down: std::printf("%.4f down 0 667 200\n", at); break;
            case PipeBot::Touch::Up: std::printf("%.4f up 0 667 200\n", at); break;
            case PipeBot::Touch::TapStart: std::printf("%.4f tap @StartBtn\n", at); break;
            case PipeBot::Touch::TapRestart: std::printf("%.4f tap @RestartBtn\n", at); return 0;
            case PipeBot::Touch::None: break;
        }
        engine::Player::Step(PipeBot::kDt);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--write-script") == 0) return WriteScript();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
