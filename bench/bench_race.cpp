// A headless race: runners steered by their look-ahead modules over the
// bundled track for a number of game seconds on a seeded random source.
// Reports what the runners met, what the track made and freed, the cost of a
// frame, and the heap allocations of frames that lay a track piece and of
// those that do not.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "RaceBot.h"

namespace {

using racebench::RaceBot;

// Args: runner count, game seconds.
void BM_RaceBot(benchmark::State& state) {
    // Both arguments come from the Args pairs at the registration below, so {3, 60} means 3
    // runners for 60 game seconds.
    const int runnerCount = static_cast<int>(state.range(0));
    const float seconds = static_cast<float>(state.range(1));
    RaceBot::Figures total;
    int iterations = 0;
    long long pieceAllocations = 0, steadyAllocations = 0, pieceFrames = 0, steadyFrames = 0;
    for (auto _ : state) {
        // The clock stands still while the bot is built and, because of the inner braces, while it
        // is destroyed; only the stepping loop is timed.
        state.PauseTiming();
        {
            // The seed moves on by one per iteration, so each iteration runs a different race, yet
            // a rerun repeats the same ones.
            RaceBot bot(runnerCount, 20261226u + static_cast<uint32_t>(iterations));
            if (!bot.IsReady()) {
                state.SkipWithError("the race could not be built from the bundled data");
                break;
            }
            state.ResumeTiming();
            // The cast truncates, so 0.5 is added to round to the nearest frame: a quotient of
            // 3599.9998 gives 3600 frames, not 3599.
            const long frames = static_cast<long>(seconds / RaceBot::kDt + 0.5f);
            benchalloc::SiteRecorder sites("race bot");
            for (long f = 0; f < frames; ++f) {
                const int pieces = bot.PiecesMade();
                const long long before = benchalloc::Allocations();
                bot.Step();
                const long long made = benchalloc::Allocations() - before;
                // A frame counts as a piece frame when the bot's piece total changed during its
                // step. Despite its name, pieceFrames adds up pieces: a frame that makes 2 pieces
                // with 10 allocations adds 2 and 10, which is 5 per piece.
                if (bot.PiecesMade() != pieces) {
                    pieceAllocations += made;
                    pieceFrames += bot.PiecesMade() - pieces;
                } else {
                    steadyAllocations += made;
                    ++steadyFrames;
                }
            }
            state.PauseTiming();
            const RaceBot::Figures f = bot.Result();
            total.coins += f.coins;
            total.obstacles += f.obstacles;
            total.powerUps += f.powerUps;
            total.distance += f.distance;
            total.piecesMade += f.piecesMade;
            total.piecesFreed += f.piecesFreed;
            // A peak is kept as the largest over the iterations, so it is not divided by n below
            // as the sums are.
            total.mostRoads = std::max(total.mostRoads, f.mostRoads);
            total.frames += f.frames;
            ++iterations;
        }
        state.ResumeTiming();
    }
    // Nothing was counted if the bot was not ready at the first iteration; returning here avoids
    // dividing by zero.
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
    state.counters["allocs_per_piece"] =
        pieceFrames ? static_cast<double>(pieceAllocations) / static_cast<double>(pieceFrames) : 0.0;
    state.counters["allocs_per_other_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
    // An inverted rate is time divided by the value, so this reads as seconds per frame: 3600
    // frames in 1.8 s give 0.0005. It takes the frames of all iterations, since the measured time
    // covers them all.
    state.counters["frame_cost"] = benchmark::Counter(static_cast<double>(total.frames),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaceBot)
    ->Args({1, 60})
    ->Args({3, 60})
    ->Args({8, 60})
    ->Args({64, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
