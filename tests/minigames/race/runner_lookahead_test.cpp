/*
 * Puts named trigger boxes in front of a runner, steps the world for a few frames and checks how
 * the runner's look-ahead module answers. The answer is read from the lane index, the animator's
 * "State" and the tips raised through onIntelligentTip. In tutorial mode a tip takes the place of
 * the move itself. Tests that loop over cases call SetUp again before making a runner, so that
 * runner hangs under a new manager object.
 */
#include <vector>

#include "engine/anim/Animator.h"
#include "minigames/race/IntelligentModule.h"
#include "tests/minigames/race/runner_test_support.h"

using engine::GameObject;
using NORVA::E_ControllerType;
using NORVA::RunnerEntity;

namespace racetest {
namespace {

using RunnerLookAheadTest = RunnerFixture;

// Centres at 12.5 and 11.5 bracket the limit. At 30 the module has already noted the obstacle in
// mCheckJump, yet nothing happens until 11.5. There the flag drops and the runner jumps (State 2)
// or, in the tutorial, only prompts eUp and keeps running (State 1).
TEST_F(RunnerLookAheadTest, JumpsOnceAJumpObstacleIsCloserThanTwelve) {
    for (bool tutorial : {false, true}) {
        SetUp();
        RunnerEntity* r = MakeRunner();
        r->SetNewbieTutorial(tutorial);
        std::vector<E_ControllerType> tips;
        r->onIntelligentTip.Add([&](RunnerEntity*, E_ControllerType t) { tips.push_back(t); });
        auto* animator = r->mRunnerModel->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        r->StartRun();
        r->GetSplineMotion()->isRun = false;  // stay in place; the obstacle comes closer

        GameObject* obstacle = MakeThing("JumpObstacle_0", {0, 1, 30});
        Run(0.1f);
        EXPECT_TRUE(r->GetIntelligentModule()->mCheckJump);
        EXPECT_EQ(animator->GetInteger("State"), 1);
        obstacle->GetTransform()->SetPosition({0, 1, 12.5f});
        Run(0.1f);
        EXPECT_TRUE(tips.empty());
        obstacle->GetTransform()->SetPosition({0, 1, 11.5f});
        Run(0.1f);
        EXPECT_FALSE(r->GetIntelligentModule()->mCheckJump);
        if (tutorial) {
            EXPECT_EQ(tips, std::vector<E_ControllerType>{E_ControllerType::eUp});
            EXPECT_EQ(animator->GetInteger("State"), 1);
        } else {
            EXPECT_TRUE(tips.empty());
            EXPECT_EQ(animator->GetInteger("State"), 2);
        }
    }
}

TEST_F(RunnerLookAheadTest, HighObstacleAheadSteersAside) {
    struct Case {
        int lane;
        int expectedLane;
    };
    // The outer lanes have one neighbour each, so 0 and 2 both lead to 1; from the middle the
    // runner goes right, to 2.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 1}}) {
        SetUp();
        RunnerEntity* r = MakeRunner();
        r->SetCurSplinePathIndex(c.lane);
        MakeThing("HighObstacle_1", {0, 1, 20});
        Run(0.1f);
        EXPECT_EQ(r->GetCurSplinePathIndex(), c.expectedLane) << c.lane;
    }
}

TEST_F(RunnerLookAheadTest, ObstaclesBehindAndOtherNamesAreIgnored) {
    RunnerEntity* r = MakeRunner();
    r->SetCurSplinePathIndex(1);
    // Behind the module's origin but inside its volume's reach is impossible
    // with the template, so move the volume's centre back for this case.
    auto* box = r->GetIntelligentModule()->GetGameObject()->GetComponent<engine::BoxCollider>();
    // Centred on z 0, the volume reaches the box at -0.5, so being behind the origin is what rules
    // it out, not a lack of contact.
    box->SetCenter({0, 1, 0});
    MakeThing("HighObstacle_1", {0, 1, -0.5f});
    MakeThing("Rock", {0, 1, 0.5f});
    Run(0.1f);
    EXPECT_EQ(r->GetCurSplinePathIndex(), 1);
}

TEST_F(RunnerLookAheadTest, TutorialPromptsInsteadOfSteering) {
    RunnerEntity* r = MakeRunner();
    r->SetNewbieTutorial(true);
    // From lane 2 the way out is left, hence one eLeft tip while the lane stays 2.
    r->SetCurSplinePathIndex(2);
    std::vector<E_ControllerType> tips;
    r->onIntelligentTip.Add([&](RunnerEntity* who, E_ControllerType t) {
        EXPECT_EQ(who, r);
        tips.push_back(t);
    });
    MakeThing("HighObstacle_1", {0, 1, 20});
    Run(0.1f);
    EXPECT_EQ(tips, std::vector<E_ControllerType>{E_ControllerType::eLeft});
    EXPECT_EQ(r->GetCurSplinePathIndex(), 2);
}

TEST_F(RunnerLookAheadTest, DeactivatedModuleSeesNothing) {
    RunnerEntity* r = MakeRunner();
    // With the module on, this obstacle would move the runner from lane 0 to 1.
    r->SetCurSplinePathIndex(0);
    r->SetIntelligentModuleEnable(false);
    MakeThing("HighObstacle_1", {0, 1, 20});
    Run(0.1f);
    EXPECT_EQ(r->GetCurSplinePathIndex(), 0);
}

}  // namespace
}  // namespace racetest
