// Follow and focus cameras: the chase camera's snap, its swing along the
// shorter arc at a fixed distance, and the glide to a focus point.
#include <gtest/gtest.h>

#include <cmath>

#include "components/camera/MoveCameraToFocus.h"
#include "components/camera/SmoothCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Mathf;
using engine::Player;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using NORVA::MoveCameraToFocus;
using NORVA::SmoothCamera;

namespace {

// Steps a chase camera and a gliding camera through Player::Step at 60 frames a second and
// compares positions, headings and view directions with values worked out by hand. The fixture
// builds the SmoothCamera and its target at the origin; the MoveToFocus tests add their own
// objects beside that pair. Init puts the chase camera at its goal at once, while later steps
// bring it there at the rates set on the component.
constexpr float kDt = 1.0f / 60.0f;

float HorizontalDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class CameraFollowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        horse = GameObject::Create("Horse");
        cam = GameObject::Create("Camera")->AddComponent<SmoothCamera>();
        cam->target = horse;
    }

    GameObject* horse = nullptr;
    SmoothCamera* cam = nullptr;
};

TEST_F(CameraFollowTest, InitSnapsBehindAndAboveLookingAtTheTarget) {
    cam->Init();
    Transform* t = cam->GetTransform();
    EXPECT_NEAR(Vector3::Distance(t->GetPosition(), {0, 8, -12}), 0.0f, 1e-4f);
    const Vector3 toTarget = (Vector3::Zero() - t->GetPosition()).Normalized();
    EXPECT_NEAR(Vector3::Distance(t->Forward(), toTarget), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->mLastDistance, 12.0f);
}

struct TurnCase {
    float toHeading;
    float sign;  // the shorter arc's direction
};

class SmoothCameraTurn : public CameraFollowTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SmoothCameraTurn, SwingsAlongTheShorterArcAtAFixedDistance) {
    const TurnCase c = GetParam();
    horse->GetTransform()->SetPosition({3, 0, 4});
    cam->Init();
    horse->GetTransform()->SetEulerAngles({0, c.toHeading, 0});
    float lastOffset = 0.0f;
    for (int i = 0; i < 240; ++i) {
        Player::Step(kDt);
        // DeltaAngle turns the heading into a signed turn from 0, so 190 reads as -170. Times
        // sign, both directions follow one rule: the turn may grow or stay, but not fall back by
        // more than 0.001.
        const float offset = Mathf::DeltaAngle(0.0f, cam->mLastRotateY);
        EXPECT_GE(offset * c.sign, lastOffset * c.sign - 1e-3f) << "frame " << i;
        lastOffset = offset;
        // Checked on each frame, because blending positions straight from one side of the target
        // to the other would cut across the circle and shorten this distance.
        EXPECT_NEAR(HorizontalDistance(cam->GetTransform()->GetPosition(), {3, 0, 4}), 12.0f, 1e-3f);
    }
    // After 240 frames, 4 seconds, the swing must be past 100 degrees, yet not past its goal,
    // which for a heading of 190 is a turn of 170.
    EXPECT_GT(std::abs(lastOffset), 100.0f);
    EXPECT_LT(std::abs(lastOffset), std::abs(Mathf::DeltaAngle(0.0f, c.toHeading)) + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmoothCameraTurn,
                         ::testing::Values(TurnCase{170.0f, 1.0f}, TurnCase{190.0f, -1.0f}, TurnCase{-170.0f, -1.0f}));

TEST_F(CameraFollowTest, RatesOfOneFrameJumpToTheGoal) {
    // A rate of 60 times a step of 1/60 second is 1, the whole remaining way in one frame.
    cam->distanceAdvance = 60.0f;
    cam->heightAdvance = 60.0f;
    cam->angleAdvance = 60.0f;
    horse->GetTransform()->SetEulerAngles({0, 90, 0});
    Player::Step(kDt);  // without Init: from distance 0 and heading 0
    EXPECT_NEAR(cam->mLastDistance, 12.0f, 1e-4f);
    EXPECT_NEAR(cam->mLastRotateY, 90.0f, 1e-3f);
    // A target facing +x has its back toward -x, so 12 behind and 8 up is (-12, 8, 0).
    EXPECT_NEAR(Vector3::Distance(cam->GetTransform()->GetPosition(), {-12, 8, 0}), 0.0f, 1e-3f);
}

TEST_F(CameraFollowTest, WithoutTargetNothingMoves) {
    cam->target = nullptr;
    cam->GetTransform()->SetPosition({1, 2, 3});
    cam->Init();
    Player::Step(kDt);
    EXPECT_EQ(cam->GetTransform()->GetPosition(), Vector3(1, 2, 3));
}

TEST_F(CameraFollowTest, MoveToFocusGlidesToNearlyDistanceOnTheLineOfSight) {
    GameObject* focus = GameObject::Create("Focus");
    focus->GetTransform()->SetPosition({0, 0, 10});
    GameObject* go = GameObject::Create("Glider");
    go->GetTransform()->SetPosition({0, 12, -6});  // 20 units away
    auto* m = go->AddComponent<MoveCameraToFocus>();
    EXPECT_EQ(m->SavedPos, Vector3(0, 12, -6));
    m->target = focus->GetTransform();
    // The flag is a one-shot request: the step that takes it up also clears it.
    m->isRun = true;
    Player::Step(kDt);
    EXPECT_FALSE(m->isRun);
    for (int i = 0; i < 185; ++i) Player::Step(kDt);
    const Vector3 p = go->GetTransform()->GetPosition();
    EXPECT_NEAR(Vector3::Distance(p, {0, 0, 10}), 5.0f, 1e-3f);
    // The start lies (0, 12, -16) from the focus, length 20, which gives the unit direction (0,
    // 0.6, -0.8). The camera stops on that same line and looks the opposite way.
    EXPECT_NEAR(Vector3::Distance((p - Vector3{0, 0, 10}).Normalized(), Vector3{0, 0.6f, -0.8f}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(go->GetTransform()->Forward(), Vector3{0, -0.6f, 0.8f}), 0.0f, 1e-3f);
}

TEST_F(CameraFollowTest, MoveToFocusAtTheFocusOrWithoutOneIsSafe) {
    GameObject* go = GameObject::Create("Glider");
    go->GetTransform()->SetPosition({2, 0, 0});
    auto* m = go->AddComponent<MoveCameraToFocus>();
    m->MoveToFocus();  // no target: nothing
    Player::Step(kDt);
    EXPECT_EQ(go->GetTransform()->GetPosition(), Vector3(2, 0, 0));
    m->MoveToFocus(go->GetTransform());  // standing at the focus: dest is the focus itself
    for (int i = 0; i < 190; ++i) Player::Step(kDt);
    // Start and focus coincide, so the line between them has no direction; the exact comparison
    // rules out drift and NaN alike.
    EXPECT_EQ(go->GetTransform()->GetPosition(), Vector3(2, 0, 0));
}

}  // namespace
