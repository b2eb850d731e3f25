// Per-frame cost of a device camera feed at the screen's size (1334 x 750,
// 40 pictures a second stepped at 60 frames a second): the generated test
// picture and a scripted picture scaled to the feed, with the frame loop's
// own cost included (an otherwise empty scene, nothing drawn).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/platform/DeviceCamera.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

void RunFeed(benchmark::State& state, bool picture) {
    Player::ResetAll();
    Screen::SetResolution(1334, 750);
    if (picture) {
        auto still = std::make_shared<Texture2D>(640, 360);
        still->Fill(Color(0.2f, 0.6f, 0.9f, 1.0f));
        DeviceCamera::SetPictures(DeviceCamera::kRearName, {still});
    }
    auto feed = std::make_shared<WebCamTexture>(DeviceCamera::kRearName, Screen::Width(), Screen::Height(), 40.0f);
    feed->Play();
    Player::StepFrames(10, kDt);
    const long long allocBefore = benchalloc::Allocations();
    const int framesBefore = feed->GetFrameCount();
    for (auto _ : state) Player::Step(kDt);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(benchalloc::Allocations() - allocBefore) / static_cast<double>(state.iterations()));
    state.counters["pictures_per_frame"] = benchmark::Counter(
        static_cast<double>(feed->GetFrameCount() - framesBefore) / static_cast<double>(state.iterations()));
    feed->Stop();
    Player::ResetAll();
}

void BM_CameraFeedGenerated(benchmark::State& state) { RunFeed(state, false); }
void BM_CameraFeedPicture(benchmark::State& state) { RunFeed(state, true); }

}  // namespace

BENCHMARK(BM_CameraFeedGenerated);
BENCHMARK(BM_CameraFeedPicture);

BENCHMARK_MAIN();
