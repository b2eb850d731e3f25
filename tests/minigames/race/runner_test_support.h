/*
 * Builds the small race stage that the runner tests share and steps it through time. SetUp makes
 * the empty stage, MakeRunner or MakeRunners then fills it with runners and their manager, and
 * MakeThing and MakePath add obstacles and a spline where a test wants them. Run advances the
 * whole player, so whatever was built before it takes part in the frames. SetUp may be called
 * again within a test, and runners must then be made anew before use.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SplinePath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Resources.h"
#include "minigames/race/RunnerEntity.h"
#include "minigames/race/RunnerEntityManager.h"
#include "fixtures/EngineTest.h"

namespace racetest {

constexpr float kFrame = 1.0f / 60.0f;

// A race stage: "Art" with the speed-up effect, a runner manager holding
// runners built from the runner template, and a straight path along +z.
class RunnerFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        // Has to be set before MakeRunners loads the runner template.
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        mArt = engine::GameObject::Create("Art");
        mQuickEffect = engine::GameObject::Create("QuickEffect", mArt->GetTransform());
        engine::GameObject::Create("QuickParticle", mQuickEffect->GetTransform())
            ->AddComponent<engine::ParticleSystem>();
        mQuickEffect->SetActive(false);
        mManagerObject = engine::GameObject::Create("RunnerManager", mArt->GetTransform());
    }

    // The runners are created first, as children of the manager object, and the manager component
    // is added last. Returns null if a template cannot be loaded.
    NORVA::RunnerEntityManager* MakeRunners(int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* r = engine::Resources::InstantiateTemplate("Entities/RaceScene/Prefab/Runner",
                                                                           mManagerObject->GetTransform());
            EXPECT_NE(r, nullptr);
            // EXPECT_NE only records the failure, and ASSERT_NE cannot be used in a function that
            // returns a value, so the way out is written by hand.
            if (!r) return nullptr;
            r->SetName("Runner_" + std::to_string(i));
            // Side by side, far enough apart that their volumes do not meet.
            r->GetTransform()->SetPosition({40.0f * static_cast<float>(i), 0.0f, 0.0f});
        }
        // The batch holds back the manager's awakening until totalRunnerCount is set; without it
        // the manager would wake up with the field's default.
        engine::World::Get().BeginAwakeBatch();
        mManager = mManagerObject->AddComponent<NORVA::RunnerEntityManager>();
        mManager->totalRunnerCount = count;
        engine::World::Get().EndAwakeBatch();
        return mManager;
    }

    NORVA::RunnerEntity* MakeRunner() {
        MakeRunners(1);
        NORVA::RunnerEntity* r = mManager ? mManager->GetRunnerEntityByIndex(0) : nullptr;
        EXPECT_NE(r, nullptr);
        // The same spacing as the race's lanes, which lie at -3.7, 0 and 3.7.
        if (r) r->SetRunnerSpace(3.7f);
        return r;
    }

    // A length of 1000 gives points at z 0, 500 and 1000. The path has no effect until a test
    // assigns it to a runner's spline.
    engine::SplinePath* MakePath(float length) {
        engine::GameObject* go = engine::GameObject::Create("Path");
        auto* path = go->AddComponent<engine::SplinePath>();
        path->SetPoints({{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}});
        return path;
    }

    // Any object with a trigger box and no body, placed in world space.
    static engine::GameObject* MakeThing(const std::string& name, const engine::Vector3& pos,
                                         const engine::Vector3& size = {1, 1, 1}) {
        // The name matters: the look-ahead tests expect a reaction to "HighObstacle_1" and none to
        // "Rock".
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return go;
    }

    static void Run(float seconds) { engine::Player::StepSeconds(seconds, kFrame); }

    engine::GameObject* mArt = nullptr;
    engine::GameObject* mQuickEffect = nullptr;
    engine::GameObject* mManagerObject = nullptr;
    // Filled by MakeRunners, not by SetUp, so it is null until the first call.
    NORVA::RunnerEntityManager* mManager = nullptr;
};

}  // namespace racetest
