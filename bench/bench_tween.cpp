// Per-frame cost of the tween engine with many running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"

using namespace engine;

namespace {
// Endless yoyo position tweens on `count` objects, so every frame moves all of them.
void StartMoves(TweenEngine& e, int count) {
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->GetTransform();
        t->SetPosition({static_cast<float>(i), 0, 0});
        e.Move(t, {static_cast<float>(i), 5, 0}, 1.0f + 0.001f * i)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
}

// The engine's own update: 1,000 position tweens.
void BM_Update1000Moves(benchmark::State& state) {
    Player::ResetAll();
    TweenEngine& e = TweenEngine::Main();
    StartMoves(e, static_cast<int>(state.range(0)));
    e.Update(1.0f / 60, 1.0f / 60);  // start values captured outside the timed loop
    for (auto _ : state) e.Update(1.0f / 60, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Player::ResetAll();
}
BENCHMARK(BM_Update1000Moves)->Arg(1000);

// The same through the whole frame loop (which also runs the rest of the frame).
void BM_PlayerStep1000Moves(benchmark::State& state) {
    Player::ResetAll();
    StartMoves(TweenEngine::Main(), static_cast<int>(state.range(0)));
    Player::Step(1.0f / 60);
    for (auto _ : state) Player::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Player::ResetAll();
}
BENCHMARK(BM_PlayerStep1000Moves)->Arg(1000);

// 1,000 sequences of two float tweens and a callback each.
void BM_Update1000Sequences(benchmark::State& state) {
    Player::ResetAll();
    TweenEngine& e = TweenEngine::Main();
    static std::vector<float> values;
    values.assign(static_cast<size_t>(state.range(0)), 0.0f);
    int calls = 0;
    for (float& v : values) {
        e.NewSequence()
            .Append(e.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f))
            .Append(e.To([&v] { return v; }, [&v](float x) { v = x; }, 0.0f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    e.Update(1.0f / 60, 1.0f / 60);
    for (auto _ : state) e.Update(1.0f / 60, 1.0f / 60);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Player::ResetAll();
}
BENCHMARK(BM_Update1000Sequences)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
