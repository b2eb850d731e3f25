// The feeding horse: touch reactions only from idle, the tiring countdown
// that starts after the first reaction, the walk to its sleep spot and lying
// down, getting up, walks held on the walkable ground, and the food and eat
// positions; and the feeding princess turning under drags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "components/entity/AnimatorEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Input.h"
#include "minigames/care/P004Horse.h"
#include "minigames/care/P004Role.h"
#include "tests/engine/math/test_util.h"
#include "tests/minigames/care/p004_test_support.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using engine::testing::Near;
using NORVA::P004Horse;
using namespace p004test;

namespace {

class P004HorseTest : public P004Test {
protected:
    void SetUp() override {
        P004Test::SetUp();
        ASSERT_TRUE(LoadScene());
        mHorse = Find<P004Horse>("Art/Horse");
        ASSERT_NE(mHorse, nullptr);
        ASSERT_NE(mHorse->OldAnimatorEntity(), nullptr);
    }
    bool Playing(const std::string& state) const { return mHorse->OldAnimatorEntity()->IsPlaying(state, 0); }
    bool TimerOn() const { return mHorse->GetTimer() && mHorse->GetTimer()->IsStart; }
    Vector2 Body() const { return ScreenOf(mHorse->GetTransform()->TransformPoint({0.0f, 1.5f, 0.3f})); }
    static float Yaw(const engine::Transform* t) {
        const float y = std::fmod(t->GetEulerAngles().y + 360.0f, 360.0f);
        return y > 180.0f ? y - 360.0f : y;
    }

    P004Horse* mHorse = nullptr;
};

TEST_F(P004HorseTest, SetUpFindsItsPlacesAndWalksAtSpeedTwo) {
    EXPECT_TRUE(Near(mHorse->SleepPos, engine::GameObject::Find("Art/SleepPos")->GetTransform()->GetPosition()));
    EXPECT_LT(mHorse->LeftBorderPos.x, mHorse->RightBorderPos.x);
    EXPECT_NE(mHorse->defaultEatTF.Get(), nullptr);
    EXPECT_NE(mHorse->EatPosWorld.Get(), nullptr);
    ASSERT_NE(mHorse->GetNav(), nullptr);
    EXPECT_FLOAT_EQ(mHorse->GetNav()->GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(mHorse->GetNav()->GetAngularSpeed(), 180.0f);
    EXPECT_TRUE(mHorse->IsAtLessOnce());
    EXPECT_TRUE(mHorse->IsTouchEnd());
}

// Untouched from the start it stays idle; the countdown starts once the
// first reaction ends, and 10 s later it tires, walks to its sleep spot
// (ignoring taps meanwhile), turns back and lies down.
TEST_F(P004HorseTest, TiresTenSecondsAfterItsReactionAndLiesDownAtItsSleepSpot) {
    StepSeconds(15.0f);
    EXPECT_TRUE(Playing("aniIdle"));
    EXPECT_FALSE(TimerOn());
    const float yaw = Yaw(mHorse->GetTransform());

    Tap(Body());
    EXPECT_TRUE(Playing("aniHigh"));
    EXPECT_FALSE(mHorse->IsAtLessOnce());
    Tap(Body());  // not idle: nothing new
    StepSeconds(1.3f);
    EXPECT_TRUE(Playing("aniIdle"));
    EXPECT_TRUE(mHorse->IsAtLessOnce());
    EXPECT_TRUE(TimerOn());

    StepSeconds(9.5f);
    EXPECT_FALSE(Playing("aniTired"));
    StepSeconds(0.6f);
    EXPECT_TRUE(Playing("aniTired"));
    StepSeconds(2.3f);  // the clip, then back through "aniIdle": the walk begins
    EXPECT_TRUE(Playing("aniWalk"));
    const Vector3 from = mHorse->GetTransform()->GetPosition();
    StepSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(mHorse->GetTransform()->GetPosition(), mHorse->SleepPos),
              Vector3::Distance(from, mHorse->SleepPos) - 0.9f);
    Tap(Body());
    EXPECT_TRUE(Playing("aniWalk"));

    StepSeconds(6.0f);
    EXPECT_LE(Vector3::Distance(mHorse->GetTransform()->GetPosition(), mHorse->SleepPos), 0.1f);
    EXPECT_TRUE(Playing("aniDown_A") || Playing("aniDown"));
    EXPECT_TRUE(mHorse->GetNav()->IsStopped());
    EXPECT_NEAR(Yaw(mHorse->GetTransform()), yaw, 0.5f);
    StepSeconds(1.5f);
    EXPECT_TRUE(Playing("aniDown"));
    EXPECT_FALSE(TimerOn());

    // Getting up: "aniDown_B", then the walk to the new place.
    mHorse->GetUpAndMove({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Playing("aniDown_B"));
    StepSeconds(1.2f);
    EXPECT_TRUE(Playing("aniWalk"));
    StepSeconds(5.0f);
    EXPECT_LE(Vector3::Distance(mHorse->GetTransform()->GetPosition(), Vector3::Zero()), 0.1f);
    EXPECT_TRUE(Playing("aniIdle"));
    EXPECT_TRUE(TimerOn());
}

// A stroke from idle: "aniHeart_A", "aniHeart" while the finger stays, and
// "aniHeart_B" when it lifts after at least one pass; then idle with the timer.
TEST_F(P004HorseTest, AStrokePlaysTheHeartChain) {
    const Vector2 at = Body();
    Input::TouchDown(0, at);
    Steps(1);
    for (int i = 1; i <= 4; ++i) {
        Input::TouchMove(0, at + Vector2(20.0f * static_cast<float>(i), 0.0f));
        Steps(1);
    }
    EXPECT_TRUE(Playing("aniHeart_A"));
    EXPECT_FALSE(mHorse->IsTouchEnd());
    StepSeconds(2.5f);
    EXPECT_TRUE(Playing("aniHeart"));  // the finger stays: it loops
    EXPECT_TRUE(mHorse->IsAtLessOnce());
    EXPECT_FALSE(TimerOn());
    Input::TouchUp(0, at + Vector2(80.0f, 0.0f));
    Steps(1);
    EXPECT_TRUE(Playing("aniHeart_B"));
    EXPECT_TRUE(TimerOn());
    StepSeconds(1.2f);
    EXPECT_TRUE(Playing("aniIdle"));
}

// A walk toward a point beyond the walkable ground stops at its border.
TEST_F(P004HorseTest, AWalkIsHeldAtTheBorderOfTheGround) {
    const float z = mHorse->GetTransform()->GetPosition().z;
    mHorse->MoveTo(
        {9.0f, 0.0f, z}, [] {}, false, 0.1f);
    EXPECT_TRUE(Playing("aniWalk"));
    StepSeconds(5.0f);
    EXPECT_NEAR(mHorse->GetTransform()->GetPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(mHorse->GetTransform()->GetPosition().z, z, 1e-3f);
    StepSeconds(1.0f);
    EXPECT_NEAR(mHorse->GetTransform()->GetPosition().x, 5.0f, 1e-3f);
}

// Foods lie on the line z = -4.9 between the borders; the eat spot is one
// unit short of the food on the horse's side on z = -3.
TEST_F(P004HorseTest, FoodAndEatPositions) {
    const float hx = mHorse->GetTransform()->GetPosition().x;
    EXPECT_TRUE(Near(mHorse->CalculateFoodPos({-20.0f, 3.0f, 1.0f}),
                     {mHorse->LeftBorderPos.x, P004Horse::FloorHeight, P004Horse::FoodPosZ}));
    EXPECT_TRUE(Near(mHorse->CalculateFoodPos({1.5f, 3.0f, 1.0f}), {1.5f, P004Horse::FloorHeight, -4.9f}));
    struct Case {
        float foodX, eatX;
        bool near;
    };
    for (const Case& c : {Case{hx + 0.5f, hx + 0.5f, true}, Case{hx + 1.5f, hx + 0.5f, true},
                          Case{hx + 3.0f, hx + 2.0f, false}, Case{hx - 3.0f, hx - 2.0f, false}}) {
        bool isNear = !c.near;
        const Vector3 eat = mHorse->CalculateEatPos(isNear, {c.foodX, 0.0f, -4.9f});
        EXPECT_TRUE(Near(eat, {c.eatX, P004Horse::FloorHeight, -3.0f})) << c.foodX;
        EXPECT_EQ(isNear, c.near) << c.foodX;
    }
    EXPECT_TRUE(Near(mHorse->CalculateMovePos({hx + 3.0f, 0.0f, -8.0f}), {hx + 2.0f, P004Horse::FloorHeight, -3.0f}));
    EXPECT_TRUE(Near(mHorse->CalculateMovePos({1.0f, 0.0f, 2.0f}), {1.0f, 0.0f, 2.0f}));
    bool sleep = false;
    EXPECT_TRUE(P004Horse::IsInmovingRange({3.0f, 0.0f, 5.0f}, sleep));
    EXPECT_TRUE(sleep);
    EXPECT_TRUE(P004Horse::IsInmovingRange({0.0f, 0.0f, 5.0f}, sleep));
    EXPECT_FALSE(sleep);
    EXPECT_FALSE(P004Horse::IsInmovingRange({6.0f, 0.0f, 5.0f}, sleep));
    EXPECT_FALSE(sleep);
}

// A drag step of 100 units to the right turns the princess by -15 degrees
// (the step is clamped to 60 first); she keeps the yaw when released.
TEST_F(P004HorseTest, ThePrincessTurnsUnderDrags) {
    auto* princess = Find<NORVA::P004Role>("Art/Princess");
    ASSERT_NE(princess, nullptr);
    const float yaw = princess->GetRoleAngle();
    const Vector2 at = ScreenOf(princess->GetTransform()->TransformPoint({0.0f, 1.5f, 0.0f}));
    Input::TouchDown(0, at);
    Steps(1);
    EXPECT_FALSE(princess->IsMoved());
    Input::TouchMove(0, at + Vector2(30.0f, 0.0f));  // starts the drag
    Steps(1);
    const float afterFirst = princess->GetRoleAngle();
    EXPECT_TRUE(princess->IsMoved());
    Input::TouchMove(0, at + Vector2(130.0f, 0.0f));
    Steps(1);
    EXPECT_LE(princess->GetRoleAngle() - afterFirst, -14.99f);
    EXPECT_GE(princess->GetRoleAngle() - afterFirst, -15.01f);
    Input::TouchUp(0, at + Vector2(130.0f, 0.0f));
    StepSeconds(0.5f);
    EXPECT_NEAR(Yaw(princess->GetTransform()), princess->GetRoleAngle(), 0.1f);
    EXPECT_LT(princess->GetRoleAngle(), yaw);
}

}  // namespace
