/*
 * Checks what a runner makes of the things it touches and of the ends of its path. Contacts pass
 * from the physics step to RunnerCollider, which sorts them by name and raises an event with a
 * text value; the runner turns that into a change of attributes. The first tests listen at the
 * collider of a bare horse, the later ones at a full runner or at the manager, which gathers the
 * path ends of its runners. Physics tests let time run with Run(), while others call the method or
 * callback directly.
 */
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "minigames/race/MagnetDistrictCollider.h"
#include "minigames/race/RaceCoin.h"
#include "minigames/race/RaceObstacle.h"
#include "minigames/race/RaceProp.h"
#include "minigames/race/RunnerCollider.h"
#include "tests/minigames/race/runner_test_support.h"

using engine::GameObject;
using NORVA::E_RunnerColliderEvent;
using NORVA::RaceCoin;
using NORVA::RaceObstacle;
using NORVA::RaceProp;
using NORVA::RunnerCollider;
using NORVA::RunnerEntity;

namespace racetest {
namespace {

using RunnerContactsTest = RunnerFixture;

// A bare horse: a body with one trigger box and the contact sorter.
struct BareHorse {
    // Plain pointers: the struct owns nothing, so the horse stays in the scene when a BareHorse
    // goes out of scope.
    GameObject* go = nullptr;
    RunnerCollider* collider = nullptr;
    BareHorse() {
        go = GameObject::Create("Horse");
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Kinematic and trigger together let the horse report contacts while nothing pushes it
        // away from the thing it overlaps.
        body->SetKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        collider = go->AddComponent<RunnerCollider>();
    }
};

TEST_F(RunnerContactsTest, ContactsSortedByNamePrefixInOrder) {
    enum class Comp { None, Coin, Prop, Obstacle, KeptObstacle };
    struct Case {
        const char* name;
        Comp comp;
        bool expectEvent;
        E_RunnerColliderEvent event;
        const char* value;
        bool removed;
    };
    // The start of the name decides, not a word further in: "CoinJumpObstacle" is a coin and
    // "PowerQuickProp" a power. A coin's value arrives as text, an obstacle's as particle path and
    // sound joined by "|", a prop's is empty. "Tree_0" matches no prefix and raises nothing,
    // although it carries an obstacle component; its event column is not read.
    const Case cases[] = {
        {"Coin_3", Comp::Coin, true, E_RunnerColliderEvent::eCoin, "7.5", true},
        {"CoinJumpObstacle", Comp::Coin, true, E_RunnerColliderEvent::eCoin, "7.5", true},
        {"PowerQuickProp", Comp::Prop, true, E_RunnerColliderEvent::ePower, "", true},
        {"SurfaceObstacle_1", Comp::Obstacle, true, E_RunnerColliderEvent::eSurfaceObstacle, "Fx/hit|Race:hit", true},
        {"JumpObstacle_0", Comp::KeptObstacle, true, E_RunnerColliderEvent::eJumpObstacle, "Fx/hit|Race:hit", false},
        {"HighObstacle_2", Comp::Obstacle, true, E_RunnerColliderEvent::eHighObstacle, "Fx/hit|Race:hit", true},
        {"QuickProp", Comp::Prop, true, E_RunnerColliderEvent::eQuickProp, "", true},
        {"MagnetProp", Comp::Prop, true, E_RunnerColliderEvent::eMagnetProp, "", true},
        {"ShieldProp", Comp::Prop, true, E_RunnerColliderEvent::eShieldProp, "", true},
        {"DevilProp", Comp::Prop, true, E_RunnerColliderEvent::eDevilProp, "", true},
        {"Tree_0", Comp::Obstacle, false, E_RunnerColliderEvent::eCoin, "", false},
    };
    for (const Case& c : cases) {
        SetUp();
        BareHorse horse;
        GameObject* thing = MakeThing(c.name, {0, 0, 0});
        switch (c.comp) {
            // Different from the coin's default of 10, so the "7.5" expected above can only come
            // from this coin.
            case Comp::Coin: thing->AddComponent<RaceCoin>()->coinValue = 7.5f; break;
            case Comp::Prop: thing->AddComponent<RaceProp>(); break;
            case Comp::Obstacle:
            case Comp::KeptObstacle: {
                auto* o = thing->AddComponent<RaceObstacle>();
                o->disappearParticlePath = "Fx/hit";
                o->disappearSound = "Race:hit";
                // The one difference between the two obstacle kinds: the event is the same, but a
                // kept obstacle stays in the scene after the hit.
                o->isCollisionDisappearing = c.comp == Comp::Obstacle;
                break;
            }
            case Comp::None: break;
        }
        // Turns false once the object is destroyed, so it can be asked after the run, when the
        // plain pointer may no longer be used.
        engine::Ref<GameObject> thingRef(thing);
        std::vector<std::pair<E_RunnerColliderEvent, std::string>> got;
        bool removedBeforeEvent = false;
        horse.collider->onRunnerColliderCallback.Add([&](E_RunnerColliderEvent e, std::string v) {
            got.emplace_back(e, v);
            // Notes, from inside the event, whether removal had already been asked for, which is
            // how the order of the two can be seen from outside.
            removedBeforeEvent = thingRef && thingRef->IsDestroyRequested();
        });
        Run(0.1f);
        if (!c.expectEvent) {
            EXPECT_TRUE(got.empty()) << c.name;
        } else {
            ASSERT_EQ(got.size(), 1u) << c.name;  // one event, not one per physics step
            EXPECT_EQ(got[0].first, c.event) << c.name;
            EXPECT_EQ(got[0].second, c.value) << c.name;
            // Obstacles go before the event is raised, coins and props after.
            EXPECT_EQ(removedBeforeEvent, c.comp == Comp::Obstacle) << c.name;
        }
        EXPECT_EQ(static_cast<bool>(thingRef), !c.removed) << c.name;
    }
}

TEST_F(RunnerContactsTest, NobodyListeningLeavesTheObjectAlone) {
    BareHorse horse;
    GameObject* coin = MakeThing("Coin_0", {0, 0, 0});
    coin->AddComponent<RaceCoin>();
    engine::Ref<GameObject> coinRef(coin);
    Run(0.1f);
    // The same contact takes the coin away in the table above; here no callback has been added, so
    // the coin has to survive it.
    EXPECT_TRUE(coinRef);
}

TEST_F(RunnerContactsTest, CoinTouchingSeveralHorseCollidersCountsOnce) {
    RunnerEntity* r = MakeRunner();
    float total = 0.0f;
    r->onChangeAttributes.Add([&](RunnerEntity*, E_RunnerColliderEvent e, float v) {
        if (e == E_RunnerColliderEvent::eCoin) total += v;
    });
    // Big enough to meet the body box and every bone collider at once.
    GameObject* coin = MakeThing("Coin_0", {0, 1, 0}, {4, 4, 4});
    coin->AddComponent<RaceCoin>();
    Run(0.1f);
    // A coin is worth 10 unless told otherwise. Counting it once for each collider it meets would
    // give 20 or more.
    EXPECT_FLOAT_EQ(total, 10.0f);
}

TEST_F(RunnerContactsTest, MagnetPullsCoinsThatThenKeepFlying) {
    RunnerEntity* r = MakeRunner();
    float coins = 0.0f;
    r->onChangeAttributes.Add([&](RunnerEntity*, E_RunnerColliderEvent e, float v) {
        if (e == E_RunnerColliderEvent::eCoin) coins += v;
    });
    // Inside the magnet's volume, clear of the horse.
    GameObject* coin = MakeThing("Coin_1", {4.5f, 1, 5}, {0.5f, 0.5f, 0.5f});
    auto* raceCoin = coin->AddComponent<RaceCoin>();
    engine::Ref<GameObject> coinRef(coin);

    // Magnet off: the coin stays.
    Run(0.5f);
    EXPECT_TRUE(coinRef);  // the magnet volume is not part of the horse
    EXPECT_FALSE(raceCoin->HasTarget());
    // The exact starting x shows that the coin was neither caught nor nudged while the magnet was
    // off.
    EXPECT_FLOAT_EQ(coin->GetTransform()->GetPosition().x, 4.5f);

    r->TriggerRunnerCollider(E_RunnerColliderEvent::eMagnetProp, "");
    // Long enough for the magnet to catch the coin but not for the coin to arrive: the next line
    // still reads it through its plain pointer.
    Run(0.05f);
    ASSERT_TRUE(raceCoin->HasTarget());
    // The magnet ends at once; the caught coin still arrives.
    r->TriggerRunnerCollider(E_RunnerColliderEvent::eMagnetFinish, "");
    Run(1.5f);
    // Arrival both removes the coin and pays its 10, although the magnet has been off for almost
    // the whole flight.
    EXPECT_FALSE(coinRef);
    EXPECT_FLOAT_EQ(coins, 10.0f);
}

TEST_F(RunnerContactsTest, FlyingCoinIsNotRetargeted) {
    RunnerEntity* r = MakeRunner();
    auto* magnet = r->GetMagnetDistrictCollider();
    ASSERT_NE(magnet, nullptr);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    GameObject* coin = MakeThing("Coin_2", {100, 0, 0});
    auto* raceCoin = coin->AddComponent<RaceCoin>();
    // The coin gets its first target by hand and lies 100 units away, so the magnet's own volume
    // plays no part and CollectCoin is tested alone.
    raceCoin->FlyTo(elsewhere->GetTransform());
    magnet->SetMagnetEnable(true);
    magnet->CollectCoin(raceCoin);
    EXPECT_EQ(raceCoin->targetTransform.Get(), elsewhere->GetTransform());
    // A null coin has to be accepted quietly; the test passes if this call returns.
    magnet->CollectCoin(nullptr);
}

TEST_F(RunnerContactsTest, PathEndsCountPerRunner) {
    auto* manager = MakeRunners(2);
    ASSERT_EQ(manager->GetRunnerCount(), 2);
    EXPECT_EQ(manager->GetRunnerEntityByIndex(2), nullptr);
    EXPECT_EQ(manager->GetRunnerEntityByIndex(-1), nullptr);
    RunnerEntity* r0 = manager->GetRunnerEntityByIndex(0);
    RunnerEntity* r1 = manager->GetRunnerEntityByIndex(1);
    EXPECT_EQ(r0->GetCurSplinePathIndex(), 0);
    EXPECT_EQ(r1->GetCurSplinePathIndex(), 1);
    std::vector<std::pair<RunnerEntity*, int>> calls;
    manager->onSplineMotionFinishCallback.Add([&](RunnerEntity* r, int next) { calls.emplace_back(r, next); });

    // Raises the motion's end callback by hand, so the order of the finishes is set by the test
    // and not by speed or path length.
    auto finish = [](RunnerEntity* r) { r->GetSplineMotion()->onCallback.Invoke(r->GetSplineMotion()); };
    finish(r1);
    // The last index follows the runner with the most finished paths and the head index the one
    // with the fewest. Here the counts are 0 and 1; after the next two finishes they are 1 and 2,
    // so both indices go up by one.
    EXPECT_EQ(manager->lastTrackSegmentIndex, 1);
    EXPECT_EQ(manager->headTrackSegmentIndex, 0);
    finish(r1);
    finish(r0);
    EXPECT_EQ(r0->GetSplineFinishCount(), 1);
    EXPECT_EQ(r1->GetSplineFinishCount(), 2);
    EXPECT_EQ(manager->lastTrackSegmentIndex, 2);
    EXPECT_EQ(manager->headTrackSegmentIndex, 1);
    // Each call carries the runner's own new count, not a shared one: r1 reports 1 and 2 before r0
    // reports its first.
    const std::vector<std::pair<RunnerEntity*, int>> expected = {{r1, 1}, {r1, 2}, {r0, 1}};
    EXPECT_EQ(calls, expected);
}

TEST_F(RunnerContactsTest, RunningOffTheEndOfAPathReportsIt) {
    RunnerEntity* r = MakeRunner();
    std::vector<int> nexts;
    mManager->onSplineMotionFinishCallback.Add([&](RunnerEntity*, int next) { nexts.push_back(next); });
    // The path has to be in place before StartRun. It is short enough for the runner to reach its
    // end within the 3 s.
    r->GetSplineMotion()->spline = MakePath(10.0f);
    r->StartRun();
    Run(3.0f);
    ASSERT_FALSE(nexts.empty());
    EXPECT_EQ(nexts.front(), 1);
    // The end may be reported more than once in that time, so the count is compared with the calls
    // received and only the first value is fixed.
    EXPECT_EQ(r->GetSplineFinishCount(), static_cast<int>(nexts.size()));
}

}  // namespace
}  // namespace racetest
