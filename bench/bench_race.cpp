// A headless race: runners steered by their look-ahead modules over the
// bundled track for a number of game seconds on a seeded random source.
// Reports what the runners met and what the track made and freed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "framework/GameProgressData.h"
#include "minigames/race/RunnerCollider.h"
#include "minigames/race/RunnerEntity.h"
#include "minigames/race/RunnerEntityManager.h"
#include "minigames/race/TrackSegmentManager.h"

namespace {

using NORVA::E_RunnerColliderEvent;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kLaneSpace = 3.7f;

struct RaceTally {
    double coins = 0;
    double obstacles = 0;
    double powerUps = 0;
    int mostRoads = 0;
    long frames = 0;
};

// The race scene's parts the runners and the track need: "Art" with the
// speed-up effect, the runner list built from the runner template and the
// track manager.
struct RaceStage {
    NORVA::RunnerEntityManager* runners = nullptr;
    NORVA::TrackSegmentManager* track = nullptr;
};

RaceStage BuildStage(int runnerCount, RaceTally& tally) {
    RaceStage stage;
    engine::GameObject* art = engine::GameObject::Create("Art");
    engine::GameObject* quick = engine::GameObject::Create("QuickEffect", art->GetTransform());
    engine::GameObject::Create("QuickParticle", quick->GetTransform())->AddComponent<engine::ParticleSystem>();
    quick->SetActive(false);
    engine::GameObject* holder = engine::GameObject::Create("RunnerEntityManager", art->GetTransform());
    for (int i = 0; i < runnerCount; ++i) {
        engine::GameObject* r =
            engine::Resources::InstantiateTemplate("Entities/RaceScene/Prefab/Runner", holder->GetTransform());
        if (!r) return stage;
        r->SetName("Runner_" + std::to_string(i));
    }
    engine::World::Get().BeginAwakeBatch();
    stage.runners = holder->AddComponent<NORVA::RunnerEntityManager>();
    stage.runners->totalRunnerCount = runnerCount;
    engine::World::Get().EndAwakeBatch();
    if (stage.runners->GetRunnerCount() != runnerCount) return stage;

    stage.track = engine::GameObject::Create("TrackSegmentManager", art->GetTransform())
                      ->AddComponent<NORVA::TrackSegmentManager>();
    NORVA::RunnerEntity* followed = stage.runners->GetRunnerEntityByIndex(0);
    stage.track->SetupTrack(false, followed->GetSplineMotion());
    NORVA::RunnerEntityManager* runners = stage.runners;
    NORVA::TrackSegmentManager* track = stage.track;
    runners->onSplineMotionFinishCallback.Add(
        [runners, track](NORVA::RunnerEntity* runner, int next) { track->OnChangeNextSplinePath(runners, runner, next); });

    for (int i = 0; i < runnerCount; ++i) {
        NORVA::RunnerEntity* r = runners->GetRunnerEntityByIndex(i);
        const int lane = i % 3;
        r->SetRunnerSpace(kLaneSpace);
        r->SetCurSplinePathIndex(lane);
        r->GetSplineMotion()->spline = track->currentTrackSegment->GetSplinePath();
        r->GetSplineMotion()->positionOffset = {kLaneSpace * static_cast<float>(lane - 1), 0.0f, 0.0f};
        r->SetNewbieTutorial(false);
        r->SetIntelligentModuleEnable(true);
        r->onChangeAttributes.Add([&tally](NORVA::RunnerEntity*, E_RunnerColliderEvent e, float value) {
            switch (e) {
                case E_RunnerColliderEvent::eCoin: tally.coins += value; break;
                case E_RunnerColliderEvent::eSurfaceObstacle:
                case E_RunnerColliderEvent::eJumpObstacle:
                case E_RunnerColliderEvent::eHighObstacle: tally.obstacles += 1; break;
                default: break;
            }
        });
        if (NORVA::RunnerCollider* collider = r->mRunnerCollider.Get())
            collider->onRunnerColliderCallback.Add([&tally](E_RunnerColliderEvent e, std::string) {
                switch (e) {
                    case E_RunnerColliderEvent::ePower:
                    case E_RunnerColliderEvent::eQuickProp:
                    case E_RunnerColliderEvent::eMagnetProp:
                    case E_RunnerColliderEvent::eShieldProp:
                    case E_RunnerColliderEvent::eDevilProp: tally.powerUps += 1; break;
                    default: break;
                }
            });
        r->StartRun();
    }
    return stage;
}

int LiveRoads(const NORVA::TrackSegmentManager* track) {
    int roads = 0;
    for (const auto& piece : track->GetTrackSegmentList())
        if (piece.Get() && piece->HasRoadSegment()) ++roads;
    return roads;
}

// Args: runner count, game seconds.
void BM_RaceBot(benchmark::State& state) {
    const int runnerCount = static_cast<int>(state.range(0));
    const float seconds = static_cast<float>(state.range(1));
    const auto previousData = engine::Application::DataFolder();
    RaceTally total;
    double distance = 0, made = 0, freed = 0;
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Player::ResetAll();
        engine::Debug::SetCapture(false);
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Random random(20261226u + static_cast<uint32_t>(iterations));
        engine::Random::SetGlobal(&random);
        NORVA::GameProgressData::Instance()->g_P007PlayCount = 0;
        RaceTally tally;
        RaceStage stage = BuildStage(runnerCount, tally);
        if (!stage.track) {
            state.SkipWithError("the race could not be built from the bundled data");
            engine::Random::SetGlobal(nullptr);
            break;
        }
        tally.mostRoads = LiveRoads(stage.track);
        state.ResumeTiming();

        const long frames = std::lround(seconds / kDt);
        for (long f = 0; f < frames; ++f) {
            engine::Player::Step(kDt);
            tally.mostRoads = std::max(tally.mostRoads, LiveRoads(stage.track));
        }
        tally.frames = frames;

        state.PauseTiming();
        for (int i = 0; i < runnerCount; ++i)
            if (NORVA::RunnerEntity* r = stage.runners->GetRunnerEntityByIndex(i))
                distance += r->GetTransform()->GetPosition().z;
        const int live = static_cast<int>(stage.track->GetTrackSegmentList().size());
        made += stage.track->GetTotalTrackSegmentIndex();
        freed += stage.track->GetTotalTrackSegmentIndex() - live;
        total.coins += tally.coins;
        total.obstacles += tally.obstacles;
        total.powerUps += tally.powerUps;
        total.mostRoads = std::max(total.mostRoads, tally.mostRoads);
        total.frames += tally.frames;
        ++iterations;
        engine::Random::SetGlobal(nullptr);
        engine::Player::ResetAll();
        state.ResumeTiming();
    }
    engine::Application::SetDataFolder(previousData);
    if (iterations == 0) return;
    const double n = iterations;
    state.counters["coins"] = total.coins / n;
    state.counters["distance_per_runner"] = distance / n / runnerCount;
    state.counters["obstacles_hit"] = total.obstacles / n;
    state.counters["power_ups"] = total.powerUps / n;
    state.counters["pieces_made"] = made / n;
    state.counters["pieces_freed"] = freed / n;
    state.counters["most_live_roads"] = total.mostRoads;
    state.counters["frames"] = static_cast<double>(total.frames) / n;
    state.counters["frame_cost"] =
        benchmark::Counter(static_cast<double>(total.frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 64 runners share three lanes, so their contacts dominate: a shorter race.
BENCHMARK(BM_RaceBot)->Args({1, 60})->Args({8, 60})->Args({64, 3})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
