// A headless race: runners steered by their look-ahead modules over the
// bundled track for a number of game seconds on a seeded random source.
// Reports what the runners met, what the track made and freed, and the cost
// of a frame.
#include <benchmark/benchmark.h>

#include "RaceBot.h"

namespace {

using racebench::RaceBot;

// Args: runner count, game seconds.
void BM_RaceBot(benchmark::State& state) {
    const int runnerCount = static_cast<int>(state.range(0));
    const float seconds = static_cast<float>(state.range(1));
    RaceBot::Figures total;
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            RaceBot bot(runnerCount, 20261226u + static_cast<uint32_t>(iterations));
            if (!bot.IsReady()) {
                state.SkipWithError("the race could not be built from the bundled data");
                break;
            }
            state.ResumeTiming();
            bot.Run(seconds);
            state.PauseTiming();
            const RaceBot::Figures f = bot.Result();
            total.coins += f.coins;
            total.obstacles += f.obstacles;
            total.powerUps += f.powerUps;
            total.distance += f.distance;
            total.piecesMade += f.piecesMade;
            total.piecesFreed += f.piecesFreed;
            total.mostRoads = std::max(total.mostRoads, f.mostRoads);
            total.frames += f.frames;
            ++iterations;
        }
        state.ResumeTiming();
    }
    if (iterations == 0) return;
    const double n = iterations;
    state.counters["coins"] = total.coins / n;
    state.counters["distance_per_runner"] = total.distance / n / runnerCount;
    state.counters["obstacles_hit"] = total.obstacles / n;
    state.counters["power_ups"] = total.powerUps / n;
    state.counters["pieces_made"] = total.piecesMade / n;
    state.counters["pieces_freed"] = total.piecesFreed / n;
    state.counters["most_live_roads"] = total.mostRoads;
    state.counters["frames"] = static_cast<double>(total.frames) / n;
    state.counters["frame_cost"] =
        benchmark::Counter(static_cast<double>(total.frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaceBot)->Args({1, 60})->Args({3, 60})->Args({8, 60})->Args({64, 3})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
