/*
 * Drives a single runner through turns, runs, jumps, hits and power-ups, and checks lane, speed,
 * animation and effects at chosen moments. Commands and pickups go straight to the runner through
 * calls such as Turn and TriggerRunnerCollider, with no real collision needed. Time then advances
 * in fixed frames through Run, and the state is read back. The checks sit a little before or after
 * the moment a change is due, so durations such as 0.5 s or 10 s are pinned down without relying
 * on an exact frame.
 */
#include <cmath>

#include "engine/anim/Animator.h"
#include "minigames/race/RunnerCollider.h"
#include "tests/minigames/race/runner_test_support.h"

using NORVA::E_RunnerColliderEvent;
using NORVA::RunnerEntity;

namespace racetest {
namespace {

// Signed yaw of the model in degrees, in (-180, 180].
float ModelYaw(RunnerEntity* r) {
    float y = r->mRunnerModel->GetTransform()->GetLocalEulerAngles().y;
    // A lean to the left is read as an angle just under 360: 340 becomes -20.
    return y > 180.0f ? y - 360.0f : y;
}

using RunnerMotionTest = RunnerFixture;

// A turn changes the lane index at once, while the sideways move and the lean take up to 0.5 s.
// Turning outward from lane 0 or 2 keeps the lane, and then the model must not lean either.
TEST_F(RunnerMotionTest, LaneChangesAndTheirClamps) {
    struct Case {
        int lane;
        bool left;
        int expectedLane;
    };
    const Case cases[] = {{0, true, 0}, {0, false, 1}, {1, true, 0}, {1, false, 2}, {2, false, 2}, {2, true, 1}};
    for (const Case& c : cases) {
        SetUp();
        RunnerEntity* r = MakeRunner();
        r->SetCurSplinePathIndex(c.lane);
        // Lanes are centred on the middle one: 0, 1 and 2 give -3.7, 0 and 3.7.
        const float startX = 3.7f * static_cast<float>(c.lane - 1);
        // Setting the lane index is not relied on to move the body, so the offset is matched to
        // the lane by hand before the turn.
        r->GetSplineMotion()->positionOffset = {startX, 0, 0};
        r->Turn(c.left);
        EXPECT_EQ(r->GetCurSplinePathIndex(), c.expectedLane) << c.lane << c.left;
        Run(0.3f);
        const bool moved = c.expectedLane != c.lane;
        // The body leans toward the turn, then straightens within 0.5 s.
        EXPECT_NEAR(ModelYaw(r), moved ? (c.left ? -20.0f : 20.0f) : 0.0f, 2.0f) << c.lane << c.left;
        // 0.55 s after the turn, both the move and the lean must be over.
        Run(0.25f);
        EXPECT_NEAR(r->GetSplineMotion()->positionOffset.x, 3.7f * static_cast<float>(c.expectedLane - 1), 1e-3f);
        EXPECT_NEAR(ModelYaw(r), 0.0f, 0.5f);
    }
}

// Under the devil effect TurnRight takes lane 1 to 0 and TurnLeft brings it back to 1. No frame
// passes between the two calls, so the swap must act on the index immediately. Once the 10 s are
// over, TurnRight leads to 2 again.
TEST_F(RunnerMotionTest, DevilSwapsLeftAndRightUntilItEnds) {
    RunnerEntity* r = MakeRunner();
    r->SetCurSplinePathIndex(1);
    r->TriggerRunnerCollider(E_RunnerColliderEvent::eDevilProp, "");
    r->TurnRight();
    EXPECT_EQ(r->GetCurSplinePathIndex(), 0);
    r->TurnLeft();
    EXPECT_EQ(r->GetCurSplinePathIndex(), 1);
    Run(10.1f);
    EXPECT_FALSE(r->GetRunnerCollider()->GetDevilEnable());
    r->TurnRight();
    EXPECT_EQ(r->GetCurSplinePathIndex(), 2);
}

TEST_F(RunnerMotionTest, StartRunClimbsToNormalSpeedAndRuns) {
    RunnerEntity* r = MakeRunner();
    // At 25 units a second or less, 1.55 s covers under 39 units, so the runner stays far from the
    // end of this path.
    r->GetSplineMotion()->spline = MakePath(1000.0f);
    EXPECT_EQ(r->GetSpeed(), 0.0f);
    r->StartRun();
    // Halfway up the climb the speed must lie strictly between the limits, which rules out a jump
    // straight to 25.
    Run(0.75f);
    EXPECT_GT(r->GetSpeed(), 5.0f);
    EXPECT_LT(r->GetSpeed(), 25.0f);
    Run(0.8f);
    EXPECT_FLOAT_EQ(r->GetSpeed(), 25.0f);
    EXPECT_GT(r->GetTransform()->GetPosition().z, 10.0f);
    auto* animator = r->mRunnerModel->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 25.0f);
    EXPECT_EQ(animator->GetInteger("State"), 1);
}

TEST_F(RunnerMotionTest, JumpPlaysTheJumpThenRunsAgain) {
    RunnerEntity* r = MakeRunner();
    auto* animator = r->mRunnerModel->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    r->StartRun();
    Run(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("aniBlendRun"));
    r->Jump();
    // "State" is 2 as soon as Jump returns; the animator itself is checked for the jump clip only
    // after some frames.
    EXPECT_EQ(animator->GetInteger("State"), 2);
    Run(0.2f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("aniJump"));
    Run(1.0f);
    // Entering the run state again sets "State" back to running.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("aniBlendRun"));
    EXPECT_EQ(animator->GetInteger("State"), 1);
}

TEST_F(RunnerMotionTest, ObstacleSlowsToFiveThenBackToNormalEvenDuringQuick) {
    for (bool quick : {false, true}) {
        SetUp();
        RunnerEntity* r = MakeRunner();
        int hits = 0;
        r->onChangeAttributes.Add([&](RunnerEntity*, E_RunnerColliderEvent e, float v) {
            // Counts only jump-obstacle events that carry the value 0, so other attribute changes
            // do not disturb the count.
            if (e == E_RunnerColliderEvent::eJumpObstacle && v == 0.0f) ++hits;
        });
        r->GetSplineMotion()->speed = 25.0f;
        if (quick) {
            r->TriggerRunnerCollider(E_RunnerColliderEvent::eQuickProp, "");
            // The quick pickup needs about half a second to reach 35, so the hit starts from full
            // quick speed.
            Run(0.55f);
            EXPECT_FLOAT_EQ(r->GetSpeed(), 35.0f);
            EXPECT_TRUE(mQuickEffect->ActiveSelf());
        }
        r->TriggerRunnerCollider(E_RunnerColliderEvent::eJumpObstacle, "|");
        EXPECT_EQ(hits, 1);
        // Down to 5 in 0.5 s, then up again.
        float lowest = r->GetSpeed();
        float lowestAt = 0.0f;
        // 40 frames are about 0.67 s, enough to pass the low point expected at frame 30. The 0.02
        // s tolerance below allows one frame of 1/60 s either way.
        for (int f = 1; f <= 40; ++f) {
            Run(kFrame);
            if (r->GetSpeed() < lowest) {
                lowest = r->GetSpeed();
                lowestAt = f * kFrame;
            }
        }
        EXPECT_NEAR(lowest, 5.0f, 0.05f) << quick;
        EXPECT_NEAR(lowestAt, 0.5f, 0.02f) << quick;
        // In the quick case the power-up still has time left here, yet the speed settles at 25 and
        // not at 35.
        Run(1.5f);
        EXPECT_FLOAT_EQ(r->GetSpeed(), 25.0f) << quick;
    }
}

TEST_F(RunnerMotionTest, QuickRunsAtThirtyFiveThenBackToNormal) {
    RunnerEntity* r = MakeRunner();
    r->GetSplineMotion()->speed = 25.0f;
    r->TriggerRunnerCollider(E_RunnerColliderEvent::eQuickProp, "");
    Run(0.55f);
    EXPECT_FLOAT_EQ(r->GetSpeed(), 35.0f);
    EXPECT_TRUE(mQuickEffect->ActiveSelf());
    Run(9.5f);  // the quick power-up ends after 10 s
    EXPECT_FALSE(r->GetRunnerCollider()->GetQuickEnable());
    EXPECT_FALSE(mQuickEffect->ActiveSelf());
    // The return from 35 is gradual, so the speed is checked only after 1.55 s more.
    Run(1.55f);
    EXPECT_FLOAT_EQ(r->GetSpeed(), 25.0f);
}

TEST_F(RunnerMotionTest, ShieldKeepsSpeedAndRaisesNothingButShowsTheHit) {
    RunnerEntity* r = MakeRunner();
    int events = 0;
    // Subscribed before the pickup, so the final zero also covers the shield pickup itself.
    r->onChangeAttributes.Add([&](RunnerEntity*, E_RunnerColliderEvent, float) { ++events; });
    r->GetSplineMotion()->speed = 25.0f;
    r->TriggerRunnerCollider(E_RunnerColliderEvent::eShieldProp, "");
    engine::Transform* particles = r->mObstacleParticleBone.Get();
    ASSERT_NE(particles, nullptr);
    // Taken after the shield pickup, so whatever that added is part of the base count. The shield
    // outlasts the 3.2 s of this test, so only the hit effect can change the number.
    const int before = particles->GetChildCount();
    r->TriggerRunnerCollider(E_RunnerColliderEvent::eHighObstacle, "Particles/p007/DevilParticle|");
    EXPECT_EQ(particles->GetChildCount(), before + 1);
    Run(1.0f);
    EXPECT_FLOAT_EQ(r->GetSpeed(), 25.0f);
    EXPECT_EQ(events, 0);
    // The hit effect is gone 3 s later, object and all.
    Run(2.2f);
    EXPECT_EQ(particles->GetChildCount(), before);
}

TEST_F(RunnerMotionTest, PowerUpTimersCountOnlyUnpausedTime) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing. It lets
        // one table cover flags kept on two different colliders.
        E_RunnerColliderEvent pickup;
        bool (*isOn)(RunnerEntity*);
    };
    const Case cases[] = {
        {E_RunnerColliderEvent::eShieldProp, [](RunnerEntity* r) { return r->GetRunnerCollider()->GetShieldEnable(); }},
        {E_RunnerColliderEvent::eQuickProp, [](RunnerEntity* r) { return r->GetRunnerCollider()->GetQuickEnable(); }},
        {E_RunnerColliderEvent::eDevilProp, [](RunnerEntity* r) { return r->GetRunnerCollider()->GetDevilEnable(); }},
        {E_RunnerColliderEvent::eMagnetProp,
         [](RunnerEntity* r) { return r->GetMagnetDistrictCollider()->GetMagnetEnable(); }},
    };
    for (const Case& c : cases) {
        SetUp();
        RunnerEntity* r = MakeRunner();
        // Must come before isOn, since the magnet case calls through this pointer.
        ASSERT_NE(r->GetMagnetDistrictCollider(), nullptr);
        EXPECT_FALSE(c.isOn(r));
        r->TriggerRunnerCollider(c.pickup, "");
        Run(3.0f);
        r->PauseRun();
        Run(60.0f);
        EXPECT_TRUE(c.isOn(r)) << static_cast<int>(c.pickup);
        r->ResumeRun();
        // 3.0 + 6.8 = 9.8 s of unpaused time, still on; the next 0.4 s makes 10.2 s, past the
        // limit. The 60 s of pause must not count.
        Run(6.8f);
        EXPECT_TRUE(c.isOn(r)) << static_cast<int>(c.pickup);
        Run(0.4f);
        EXPECT_FALSE(c.isOn(r)) << static_cast<int>(c.pickup);
    }
}

TEST_F(RunnerMotionTest, SecondShieldRestartsItsTime) {
    RunnerEntity* r = MakeRunner();
    r->TriggerRunnerCollider(E_RunnerColliderEvent::eShieldProp, "");
    Run(8.0f);
    r->TriggerRunnerCollider(E_RunnerColliderEvent::eShieldProp, "");
    // 17.8 s after the first pickup but 9.8 s after the second, so the shield is still on. At 18.2
    // s it must be off, which also shows that the two durations are not added up to 20 s.
    Run(9.8f);
    EXPECT_TRUE(r->GetRunnerCollider()->GetShieldEnable());
    engine::Transform* particles = r->mObstacleParticleBone.Get();
    EXPECT_NE(particles->Find("ShieldParticle"), nullptr);
    Run(0.4f);
    EXPECT_FALSE(r->GetRunnerCollider()->GetShieldEnable());
    // The flag is checked first; the particle object gets one more frame to disappear.
    Run(kFrame);
    EXPECT_EQ(particles->Find("ShieldParticle"), nullptr);
}

}  // namespace
}  // namespace racetest
