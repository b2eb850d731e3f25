// The bath page on its bundled scene: one move of the dust brush (a 30-pixel
// stroke, and a stroke across the whole dust layer), and a frame of the bath
// with 400 foam blobs on the horse while the shower rinses.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "BundledGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/QDUtils.h"
#include "minigames/care/P003Bubble.h"
#include "minigames/care/P003Scene.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// The bath scene loaded on the bundled data, its preferences in a new temporary folder.
class Bath : public benchgame::BundledGame {
public:
    Bath() : BundledGame("bench_bath") {
        SceneManager::LoadScene("P003");
        for (int i = 0; i < 200; ++i) Player::Step(kDt);  // the first tray has arrived
        page = GameObject::FindObjectOfType<NORVA::P003Scene>();
    }

    NORVA::P003Scene* page = nullptr;
};

// One brush move from `from` to `to` on a fully dusty layer (refilled outside the timing).
void DustMove(benchmark::State& state, Vector2 from, Vector2 to) {
    Bath bath;
    NORVA::P003Scene* page = bath.page;
    Texture2D* dust = page ? page->GetHorseDust() : nullptr;
    if (!dust) {
        state.SkipWithError("no bath page or dust layer");
        return;
    }
    page->AreaRate = Vector2(1e9f, 1e9f);  // neither turn nor end
    page->RubDust(from, Vector3(), nullptr);
    long long pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dust->Fill(Color(0.6f, 0.5f, 0.3f, 1.0f));
        const float before = page->GetPointCount();
        page->RubDust(from, Vector3(), nullptr);  // back to the start point; a stroke's first move
        state.ResumeTiming();
        page->RubDust(to, Vector3(), nullptr);
        state.PauseTiming();
        pixels += static_cast<long long>(page->GetPointCount() - before);
        state.ResumeTiming();
    }
    state.counters["pixels/move"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}

void BM_BathDustMove30px(benchmark::State& state) { DustMove(state, {40, 40}, {61.2f, 61.2f}); }
BENCHMARK(BM_BathDustMove30px)->Unit(benchmark::kMicrosecond);

void BM_BathDustMoveAcross(benchmark::State& state) { DustMove(state, {1, 2}, {126, 125}); }
BENCHMARK(BM_BathDustMoveAcross)->Unit(benchmark::kMicrosecond);

// A frame of the bath with 400 blobs under the bubble root, the shower's
// rinse check running every frame as it does while the shower is dragged.
void BM_BathFrame400Blobs(benchmark::State& state) {
    Bath bath;
    NORVA::P003Scene* page = bath.page;
    GameObject* root = page ? page->GetBubbleRoot() : nullptr;
    if (!root) {
        state.SkipWithError("no bath page or bubble root");
        return;
    }
    for (int i = 0; i < 400; ++i) {
        GameObject* blob =
            NORVA::QDUtils::InstantiatePrefab("Entities/Items/Prefab/cream_0" + std::to_string(1 + i % 3), root, true);
        if (!blob) {
            state.SkipWithError("no foam template");
            return;
        }
        blob->SetName("bubble");
        blob->GetTransform()->SetLocalPosition({(i % 2 ? 0.36f : -0.36f), 1.3f + 0.03f * static_cast<float>(i % 20),
                                                -0.8f + 0.004f * static_cast<float>(i)});
        blob->AddComponent<NORVA::P003Bubble>()->IsLeft = i % 2 == 0;
    }
    Player::Step(kDt);
    const long long allocBefore = benchalloc::Allocations();
    for (auto _ : state) {
        page->WaterAtHits({});
        Player::Step(kDt);
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(benchalloc::Allocations() - allocBefore),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BathFrame400Blobs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
