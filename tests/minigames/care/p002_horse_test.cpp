// The horse of the dress-up page: the pat chain, turning by drags with its
// per-step clamp, and the random idle timer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "components/entity/AnimatorEntity.h"
#include "components/drag/DragObject.h"
#include "components/effects/RandomIdleController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Input.h"
#include "tests/minigames/care/p002_test_support.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using NORVA::AnimatorEntity;
using NORVA::P002Horse;
using namespace p002test;

namespace {

class P002HorseTest : public P002Test {
protected:
    P002Horse* Horse() { return mPage ? mPage->GetHorse() : nullptr; }
    AnimatorEntity* Anim() { return Horse() ? Horse()->OldAnimatorEntity() : nullptr; }
    bool Playing(const std::string& state) { return Anim() && Anim()->IsPlaying(state, 0); }
    // Screen pixel of a point in the horse's own space.
    Vector2 OnHorse(const Vector3& local) { return MainScreenOf(Horse()->GetTransform()->TransformPoint(local)); }
    Vector2 Head() { return OnHorse({0.0f, 2.7f, 1.32f}); }
    Vector2 Body() { return OnHorse({0.0f, 1.4f, 0.15f}); }
    // Finger 0 down at `px`, then one move of `by` pixels.
    void PressAndMove(Vector2 px, Vector2 by) {
        Input::TouchDown(0, px);
        Steps(1);
        Input::TouchMove(0, px + by);
        Steps(1);
    }
    static float Wrap(float deg) {
        float d = std::fmod(deg, 360.0f);
        if (d < 0.0f) d += 360.0f;
        return d;
    }
};

TEST_F(P002HorseTest, PatChainRunsWhileTheFingerStays) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    ASSERT_TRUE(Playing("aniIdle"));
    const float yaw = Horse()->GetRoleAngle();

    const Vector2 head = Head();
    PressAndMove(head, {80.0f, 0.0f});
    EXPECT_GT(Horse()->GetTouchPos().y, Horse()->GetTransform()->GetPosition().y + P002Horse::kPatHeight);
    EXPECT_TRUE(Playing("aniHeart_A"));
    EXPECT_FALSE(Horse()->IsTouchEnd());

    StepSeconds(1.0f);
    EXPECT_TRUE(Playing("aniHeart"));
    // Far sideways moves on the head never turn the horse, nor restart the pat.
    for (int i = 0; i < 4; ++i) {
        Input::TouchMove(0, head + Vector2(160.0f * static_cast<float>(i + 2), 0.0f));
        Steps(1);
    }
    StepSeconds(2.0f);
    EXPECT_TRUE(Playing("aniHeart"));  // loops while the finger stays
    EXPECT_TRUE(Horse()->IsAtLessOnce());
    EXPECT_FLOAT_EQ(Horse()->GetRoleAngle(), yaw);

    Input::TouchUp(0, head);
    Steps(1);
    EXPECT_TRUE(Playing("aniHeart_B"));
    EXPECT_TRUE(Horse()->IsTouchEnd());
    StepSeconds(1.5f);
    EXPECT_TRUE(Playing("aniIdle"));
}

TEST_F(P002HorseTest, QuickPatStillLoopsOnceAndNoPatOutsideIdle) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    const Vector2 head = Head();
    PressAndMove(head, {80.0f, 0.0f});
    Input::TouchUp(0, head + Vector2(80.0f, 0.0f));
    Steps(1);
    EXPECT_TRUE(Playing("aniHeart_A"));  // lifting early does not cut the chain short
    StepSeconds(0.9f);
    EXPECT_TRUE(Playing("aniHeart"));
    EXPECT_FALSE(Horse()->IsAtLessOnce());
    StepSeconds(1.1f);
    EXPECT_TRUE(Playing("aniHeart_B"));
    StepSeconds(1.5f);
    ASSERT_TRUE(Playing("aniIdle"));

    // An item animation is running: a pat does nothing.
    ASSERT_TRUE(Anim()->PlayAnimation("aniBody", 0.1f, 1, 1.0f, false, 0));
    StepSeconds(0.3f);  // past the cross-fade, which still counts as "aniIdle"
    PressAndMove(head, {80.0f, 0.0f});
    Input::TouchUp(0, head + Vector2(80.0f, 0.0f));
    Steps(1);
    EXPECT_FALSE(Playing("aniHeart_A"));
    EXPECT_TRUE(Playing("aniBody"));
}

TEST_F(P002HorseTest, BodyDragTurnsAQuarterDegreePerUnitClampedPerStep) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    P002Horse* horse = Horse();
    NORVA::DragObject* drag = horse->GetComponent<NORVA::DragObject>();
    ASSERT_NE(drag, nullptr);
    std::vector<float> dx;
    drag->OnMoving.Add([&dx](NORVA::DragObject*, Vector2 d) {
        dx.push_back(d.x);
        return false;
    });
    const float start = horse->GetRoleAngle();
    EXPECT_FLOAT_EQ(start, horse->GetOrginAngle());

    const Vector2 body = Body();
    Vector2 at = body;
    Input::TouchDown(0, at);
    Steps(1);
    for (float step : {200.0f, -30.0f, 61.0f, -500.0f, 10.0f}) {
        at.x += step;
        Input::TouchMove(0, at);
        Steps(1);
    }
    Input::TouchUp(0, at);
    Steps(1);
    EXPECT_LT(horse->GetTouchPos().y, horse->GetTransform()->GetPosition().y + P002Horse::kPatHeight);

    ASSERT_FALSE(dx.empty());
    float expected = start;
    bool clamped = false;
    for (float d : dx) {
        const float c = std::fmax(-60.0f, std::fmin(60.0f, d));
        clamped = clamped || c != d;
        EXPECT_LE(std::fabs(c * 0.25f), 15.0f);
        expected += c * -0.25f;
    }
    EXPECT_TRUE(clamped);  // the script's big moves reach the clamp
    EXPECT_NEAR(horse->GetRoleAngle(), expected, 1e-3f);
    StepSeconds(0.3f);
    EXPECT_NEAR(Wrap(horse->GetTransform()->GetLocalEulerAngles().y), Wrap(expected), 0.05f);
    EXPECT_FALSE(Playing("aniHeart_A"));  // a body drag never pats

    horse->ResetLookAt();
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(horse->GetRoleAngle(), start);
    EXPECT_NEAR(Wrap(horse->GetTransform()->GetLocalEulerAngles().y), Wrap(start), 0.05f);
}

TEST_F(P002HorseTest, IdleIntervalIsTenTwelveOrFourteen) {
    std::set<float> seen;
    for (int i = 0; i < 300; ++i) seen.insert(P002Horse::NextIdleInterval());
    EXPECT_EQ(seen, (std::set<float>{10.0f, 12.0f, 14.0f}));

    ASSERT_NE(LoadAndArrive(), nullptr);
    NORVA::RandomIdleController* idle = Horse()->GetRandomIdleController();
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(seen.count(idle->intervalTime));
    EXPECT_TRUE(idle->GetIsEnable());

    // Fired in "aniIdle": one of the idle poses, and the timer armed again.
    for (int frames = 0; frames < 60 * 20 && !Playing("aniIdle01") && !Playing("aniSide"); ++frames) Steps(1);
    EXPECT_TRUE(Playing("aniIdle01") || Playing("aniSide"));
    EXPECT_TRUE(idle->GetIsEnable());
    EXPECT_TRUE(seen.count(idle->intervalTime));
    EXPECT_LT(idle->GetCurrentTime(), 0.1f);

    // Fired outside "aniIdle": nothing plays, but the timer is armed again.
    ASSERT_TRUE(Anim()->PlayAnimation("aniBody", 0.1f, 1, 1.0f, false, 0));
    StepSeconds(0.3f);
    Horse()->RandomIdle();
    Steps(1);
    EXPECT_TRUE(Playing("aniBody"));
    EXPECT_TRUE(idle->GetIsEnable());
}

// A touch on the background plays the sparkle under the finger, moves it
// with the finger and stops it at release.
TEST_F(P002HorseTest, BackgroundTouchDragsTheSparkle) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    engine::GameObject* sparkle = mPage->GetBgParticle();
    ASSERT_NE(sparkle, nullptr);
    engine::ParticleSystem* ps = sparkle->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->IsPlaying());

    const Vector2 from(700.0f, 60.0f), to(760.0f, 90.0f);  // below the horse, away from the widgets
    Input::TouchDown(0, from);
    Steps(1);
    EXPECT_TRUE(ps->IsPlaying());
    const Vector2 at = UIScreenOf(sparkle->GetTransform()->GetPosition());
    EXPECT_NEAR(at.x, from.x, 1.0f);
    EXPECT_NEAR(at.y, from.y, 1.0f);
    Input::TouchMove(0, to);
    Steps(2);
    const Vector2 moved = UIScreenOf(sparkle->GetTransform()->GetPosition());
    EXPECT_NEAR(moved.x, to.x, 1.0f);
    EXPECT_NEAR(moved.y, to.y, 1.0f);
    Input::TouchUp(0, to);
    Steps(1);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(Playing("aniHeart_A"));
}

}  // namespace
