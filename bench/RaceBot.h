#pragma once
// A headless race on the bundled data: runners built from the runner
// template, steered by their look-ahead modules over the bundled track on a
// seeded random source. It tallies what the runners met and what the track
// made and freed. The race benchmark times it; a test pins its figures.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "framework/progress/GameProgressData.h"
#include "minigames/race/RunnerCollider.h"
#include "minigames/race/RunnerEntity.h"
#include "minigames/race/RunnerEntityManager.h"
#include "minigames/race/TrackSegmentManager.h"

namespace racebench {

class RaceBot {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kLaneSpace = 3.7f;

    struct Figures {
        double coins = 0;
        int obstacles = 0;
        int powerUps = 0;
        int mostRoads = 0;
        long frames = 0;
        double distance = 0;  // summed over the runners, along z
        int piecesMade = 0;
        int piecesFreed = 0;
    };

    // Resets the engine, reads the data folder's layer settings and builds
    // the stage: "Art" with the speed-up effect, the runner list built from
    // the runner template and the track manager.
    RaceBot(int runnerCount, uint32_t seed) : mRandom(seed), mRunnerCount(runnerCount) {
        engine::Player::ResetAll();
        engine::Debug::SetCapture(false);  // a long race would keep every log line
        engine::AudioMixer::SetLogging(false);  // and a log of every sound started
        engine::PlayerPrefs::OpenInMemory();
        mPreviousData = engine::Application::DataFolder();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Layers::LoadFile(GAME_DATA_DIR "/layers.json");
        engine::Physics::LoadLayerCollisionFile(GAME_DATA_DIR "/layer_collisions.json");
        engine::Random::SetGlobal(&mRandom);
        NORVA::GameProgressData::Instance()->g_P007PlayCount = 0;
        Build();
    }
    ~RaceBot() {
        engine::Random::SetGlobal(nullptr);
        engine::Player::ResetAll();
        engine::Debug::SetCapture(true);  // the engine's default
        engine::Debug::ClearCapture();
        engine::Layers::ResetToBuiltIn();
        engine::Physics::ResetLayerCollisions();
        engine::Application::SetDataFolder(mPreviousData);
    }
    RaceBot(const RaceBot&) = delete;
    RaceBot& operator=(const RaceBot&) = delete;

    // Whether the stage could be built from the data.
    bool IsReady() const { return mTrack.Get() != nullptr; }
    NORVA::RunnerEntityManager* Runners() const { return mRunners.Get(); }

    void Step() {
        engine::Player::Step(kDt);
        mFigures.mostRoads = std::max(mFigures.mostRoads, LiveRoads());
        ++mFigures.frames;
    }
    void Run(float seconds) {
        const long frames = static_cast<long>(seconds / kDt + 0.5f);
        for (long f = 0; f < frames; ++f) Step();
    }

    // Track pieces made so far.
    int PiecesMade() const { return mTrack->GetTotalTrackSegmentIndex(); }

    // The tally so far, with the runners' distance and the track's pieces.
    Figures Result() const {
        Figures out = mFigures;
        for (int i = 0; i < mRunnerCount; ++i)
            if (NORVA::RunnerEntity* r = mRunners->GetRunnerEntityByIndex(i))
                out.distance += r->GetTransform()->GetPosition().z;
        const int live = static_cast<int>(mTrack->GetTrackSegmentList().size());
        out.piecesMade = mTrack->GetTotalTrackSegmentIndex();
        out.piecesFreed = out.piecesMade - live;
        return out;
    }

private:
    using E = NORVA::E_RunnerColliderEvent;

    void Build() {
        engine::GameObject* art = engine::GameObject::Create("Art");
        engine::GameObject* quick = engine::GameObject::Create("QuickEffect", art->GetTransform());
        engine::GameObject::Create("QuickParticle", quick->GetTransform())->AddComponent<engine::ParticleSystem>();
        quick->SetActive(false);
        engine::GameObject* holder = engine::GameObject::Create("RunnerEntityManager", art->GetTransform());
        for (int i = 0; i < mRunnerCount; ++i) {
            engine::GameObject* r =
                engine::Resources::InstantiateTemplate("Entities/RaceScene/Prefab/Runner", holder->GetTransform());
            if (!r) return;
            r->SetName("Runner_" + std::to_string(i));
        }
        engine::World::Get().BeginAwakeBatch();
        mRunners = holder->AddComponent<NORVA::RunnerEntityManager>();
        mRunners->totalRunnerCount = mRunnerCount;
        engine::World::Get().EndAwakeBatch();
        if (mRunners->GetRunnerCount() != mRunnerCount) return;

        auto* track = engine::GameObject::Create("TrackSegmentManager", art->GetTransform())
                          ->AddComponent<NORVA::TrackSegmentManager>();
        track->SetupTrack(false, mRunners->GetRunnerEntityByIndex(0)->GetSplineMotion());
        NORVA::RunnerEntityManager* runners = mRunners.Get();
        runners->onSplineMotionFinishCallback.Add([runners, track](NORVA::RunnerEntity* runner, int next) {
            track->OnChangeNextSplinePath(runners, runner, next);
        });

        for (int i = 0; i < mRunnerCount; ++i) {
            NORVA::RunnerEntity* r = runners->GetRunnerEntityByIndex(i);
            const int lane = i % 3;
            r->SetRunnerSpace(kLaneSpace);
            r->SetCurSplinePathIndex(lane);
            r->GetSplineMotion()->spline = track->currentTrackSegment->GetSplinePath();
            r->GetSplineMotion()->positionOffset = {kLaneSpace * static_cast<float>(lane - 1), 0.0f, 0.0f};
            r->SetNewbieTutorial(false);
            r->SetIntelligentModuleEnable(true);
            r->onChangeAttributes.Add([this](NORVA::RunnerEntity*, E e, float value) {
                if (e == E::eCoin) mFigures.coins += value;
                if (e == E::eSurfaceObstacle || e == E::eJumpObstacle || e == E::eHighObstacle) ++mFigures.obstacles;
            });
            if (NORVA::RunnerCollider* collider = r->mRunnerCollider.Get())
                collider->onRunnerColliderCallback.Add([this](E e, std::string) {
                    if (e == E::ePower || e == E::eQuickProp || e == E::eMagnetProp || e == E::eShieldProp ||
                        e == E::eDevilProp)
                        ++mFigures.powerUps;
                });
            r->StartRun();
        }
        mTrack = track;
        mFigures.mostRoads = LiveRoads();
    }

    int LiveRoads() const {
        int roads = 0;
        for (const auto& piece : mTrack->GetTrackSegmentList())
            if (piece.Get() && piece->HasRoadSegment()) ++roads;
        return roads;
    }

    engine::Random mRandom;
    int mRunnerCount = 0;
    std::filesystem::path mPreviousData;
    engine::Ref<NORVA::RunnerEntityManager> mRunners;
    engine::Ref<NORVA::TrackSegmentManager> mTrack;
    Figures mFigures;
};

}  // namespace racebench
