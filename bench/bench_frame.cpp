// Per-frame cost of a scene of many objects, each with one updating script,
// and the cost of building such a scene from its JSON document and of reading
// a long build list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

namespace benchscene {

class BenchSpinner : public engine::Script {
    ENGINE_TYPE(BenchSpinner, engine::Script)
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += engine::Time::DeltaTime(); }
};
ENGINE_IMPLEMENT_TYPE(BenchSpinner)
void BenchSpinner::Reflect(engine::TypeBuilder<BenchSpinner>& b) { b.Field("angle", &BenchSpinner::angle); }

}  // namespace benchscene

namespace {
constexpr float kDt = 1.0f / 60.0f;

void Prepare() {
    engine::Player::ResetAll();
    engine::Debug::SetCapture(false);
}

void BM_FrameStep(benchmark::State& state) {
    Prepare();
    const int count = static_cast<int>(state.range(0));
    engine::SceneManager::RegisterScene("Bench", [count] {
        for (int i = 0; i < count; ++i) engine::GameObject::Create("Spinner")->AddComponent<benchscene::BenchSpinner>();
    });
    engine::SceneManager::LoadScene("Bench");
    engine::Player::Step(kDt);  // the load and the starts
    for (auto _ : state) engine::Player::Step(kDt);
    state.SetItemsProcessed(state.iterations() * count);
    engine::Player::ResetAll();
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LoadJsonScene(benchmark::State& state) {
    Prepare();
    const int count = static_cast<int>(state.range(0));
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        objects.push_back({{"name", "Spinner"},
                           {"position", {i, 0, 0}},
                           {"components", {{{"type", "BenchSpinner"}, {"angle", 1.5}}}}});
    engine::SceneManager::RegisterSceneJson("BenchJson", {{"objects", objects}});
    for (auto _ : state) {
        engine::SceneManager::LoadScene("BenchJson");
        engine::Player::Step(kDt);  // destroys the previous copy, builds this one
    }
    state.SetItemsProcessed(state.iterations() * count);
    engine::Player::ResetAll();
}
BENCHMARK(BM_LoadJsonScene)->Arg(1000)->Unit(benchmark::kMillisecond);

// Reading a build list: the cost per entry stays flat as the list grows.
void BM_SetBuildScenes(benchmark::State& state) {
    Prepare();
    std::vector<std::string> entries;
    for (int i = 0; i < state.range(0); ++i) entries.push_back("Levels/S" + std::to_string(i));
    for (auto _ : state) engine::SceneManager::SetBuildScenes(entries);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::SceneManager::SetBuildScenes({});
}
BENCHMARK(BM_SetBuildScenes)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
