// Path motion: the spline's length table, the end of the curve with and
// without a listener, speed tweens kept apart per runner, and way-point
// passes once and in a loop.
#include <gtest/gtest.h>

#include "components/motion/NVPathMove.h"
#include "components/motion/SplineMotion.h"
#include "components/motion/WaypointPath.h"
#include "engine/anim/SplinePath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::SplinePath;
using engine::Vector3;
using NORVA::SplineMotion;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class MotionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* track = GameObject::Create("Track");
        track->GetTransform()->SetPosition({1, 0, 0});
        path = track->AddComponent<SplinePath>();
        path->SetPoints({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    }

    // Returns a runner that is already running on the shared track. Tests that want it at rest
    // must clear isRun themselves.
    SplineMotion* MakeRunner(const char* name, float speed) {
        auto* m = GameObject::Create(name)->AddComponent<SplineMotion>();
        m->spline = path;
        m->speed = speed;
        m->isRun = true;
        return m;
    }

    // Belongs to the Track object made in SetUp; runners merely refer to it.
    SplinePath* path = nullptr;
};

TEST_F(MotionTest, SplinePathMeasuresAndOrientsInWorldSpace) {
    EXPECT_NEAR(path->GetLength(), 10.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(path->GetPoint(0.5f), {1, 0, 5}), 0.0f, 1e-3f);
    // A parameter above 1 is held at the end of the curve instead of running on past it.
    EXPECT_NEAR(Vector3::Distance(path->GetPoint(2.0f), {1, 0, 10}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(path->GetOrientation(0.3f) * Vector3::Forward(), Vector3::Forward()), 0.0f, 1e-3f);
    // The table follows the object's pose.
    path->GetTransform()->SetLocalScale({2, 2, 2});
    // The length was already measured before the scale changed, so a table kept from that time
    // would still answer 10.
    EXPECT_NEAR(path->GetLength(), 20.0f, 1e-3f);
}

TEST_F(MotionTest, WithoutListenerStopsOnceOnTheEndPoint) {
    SplineMotion* m = MakeRunner("Coin", 120.0f);  // 2 units a frame
    int stoppedAt = -1;
    for (int frame = 1; frame <= 8 && stoppedAt < 0; ++frame) {
        Player::Step(kDt);
        if (!m->isRun) stoppedAt = frame;
    }
    // Ten units at 2 per frame take five frames. A sixth is allowed because the summed steps can
    // fall just short of the full length through rounding.
    ASSERT_GE(stoppedAt, 5);
    ASSERT_LE(stoppedAt, 6);
    EXPECT_NEAR(Vector3::Distance(m->GetTransform()->GetPosition(), {1, 0, 10}), 0.0f, 1e-3f);
    // Stopping sets the covered length back to zero but leaves the object on the end point.
    EXPECT_EQ(m->mHaveRanLength, 0.0f);
    // One more frame must not carry the object back to the start, although its covered length is
    // now zero.
    Player::Step(kDt);
    EXPECT_NEAR(Vector3::Distance(m->GetTransform()->GetPosition(), {1, 0, 10}), 0.0f, 1e-3f);
}

TEST_F(MotionTest, WithListenerPassesTheEndAndStartsOver) {
    SplineMotion* m = MakeRunner("Runner", 120.0f);
    // The offset is added to the point on the curve, so the end of the path is expected at height
    // 1.
    m->positionOffset = {0, 1, 0};
    int calls = 0;
    m->onCallback.Add([&](SplineMotion* sender) {
        EXPECT_EQ(sender, m);
        ++calls;
    });
    while (calls == 0 && engine::Time::FrameCount() < 20) Player::Step(kDt);
    ASSERT_EQ(calls, 1);
    // With a listener, reaching the end does not stop the runner; it reports the end once and
    // keeps running.
    EXPECT_TRUE(m->isRun);
    EXPECT_NEAR(Vector3::Distance(m->GetTransform()->GetPosition(), {1, 1, 10}), 0.0f, 1e-3f);
    Player::Step(kDt);
    EXPECT_EQ(calls, 1);
    // One frame after the end the runner is a single step of 2 units from the start, so the new
    // pass began at zero.
    EXPECT_NEAR(m->GetTransform()->GetPosition().z, 2.0f, 1e-2f);
}

TEST_F(MotionTest, RunnersFromOneTemplateKeepTheirOwnSpeedTweens) {
    GameObject* templ = GameObject::Create("Horse");
    templ->AddComponent<SplineMotion>();
    auto* a = GameObject::Instantiate(templ)->GetComponent<SplineMotion>();
    auto* b = GameObject::Instantiate(templ)->GetComponent<SplineMotion>();
    // Both copies carry the same name, so tweens identified by object name alone would mix up the
    // two runners.
    ASSERT_EQ(a->GetGameObject()->GetName(), b->GetGameObject()->GetName());
    bool aDone = false, bDone = false;
    a->ChangeSpeedTween(10.0f, 0.5f, [&] { aDone = true; });
    b->ChangeSpeedTween(20.0f, 0.5f, [&] { bDone = true; });
    // Forty frames are about 0.67 s, enough for both tweens of 0.5 s to finish.
    for (int i = 0; i < 40; ++i) Player::Step(kDt);
    EXPECT_FLOAT_EQ(a->speed, 10.0f);
    EXPECT_FLOAT_EQ(b->speed, 20.0f);
    EXPECT_TRUE(aDone);
    EXPECT_TRUE(bDone);
}

TEST_F(MotionTest, NewSpeedTweenKillsTheEarlierWithoutItsCompletion) {
    SplineMotion* m = MakeRunner("Runner", 0.0f);
    // The runner stands still, which shows that tweens advance whether or not it is moving.
    m->isRun = false;
    bool firstDone = false, secondDone = false;
    m->ChangeSpeedTween(50.0f, 0.5f, [&] { firstDone = true; });
    Player::Step(kDt);
    m->ChangeSpeedTween(5.0f, 0.5f, [&] { secondDone = true; });
    // A tween of the offset runs beside the one of the speed. Starting it must not end the speed
    // tween, so both are expected to reach their goals.
    m->ChangePositionOffsetTween({0, 2, 0}, 0.5f);
    for (int i = 0; i < 40; ++i) Player::Step(kDt);
    // The replaced tween had run for one frame. Its completion must stay silent even after its own
    // 0.5 s have passed.
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_FLOAT_EQ(m->speed, 5.0f);
    EXPECT_NEAR(m->positionOffset.y, 2.0f, 1e-5f);
}

TEST_F(MotionTest, ResetStopsAndRewinds) {
    SplineMotion* m = MakeRunner("Runner", 60.0f);
    Player::Step(kDt);
    EXPECT_GT(m->mHaveRanLength, 0.0f);
    // At 60 units per second one frame has covered about one unit, so the reset has something to
    // rewind.
    m->Reset();
    EXPECT_FALSE(m->isRun);
    EXPECT_EQ(m->mHaveRanLength, 0.0f);
}

TEST_F(MotionTest, PathMoveRunsOncePassesThenLoopsWhenSwitchedOn) {
    GameObject* go = GameObject::Create("Cart");
    auto* wp = go->AddComponent<NORVA::WaypointPath>();
    wp->Type = engine::PathType::Linear;
    wp->Waypoints = {{0, 0, 4}, {4, 0, 4}};
    auto* mover = go->AddComponent<NORVA::NVPathMove>();
    mover->Duration = 0.5f;
    // Nothing calls a start method: the mover begins its pass by itself in the first frame.
    Player::Step(kDt);
    EXPECT_TRUE(mover->IsMoving());
    // Together with the first step this is 41 frames, about 0.68 s, longer than the pass of 0.5 s.
    for (int i = 0; i < 40; ++i) Player::Step(kDt);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_NEAR(Vector3::Distance(go->GetTransform()->GetPosition(), {4, 0, 4}), 0.0f, 1e-3f);
    // Looping is switched on after the single pass has ended. The mover must notice this on the
    // next frame and set off again.
    mover->IsLoop = true;
    Player::Step(kDt);
    EXPECT_TRUE(mover->IsMoving());
}

TEST_F(MotionTest, ZeroLengthCurveAndMissingPathAreHarmless) {
    // Without points the curve has length zero. The runner must not treat that as having reached
    // the end, so it keeps running with nothing covered.
    path->SetPoints({});
    SplineMotion* m = MakeRunner("Runner", 60.0f);
    // This object has no way-point component, so its mover has no path to start on.
    auto* idle = GameObject::Create("Idle")->AddComponent<NORVA::NVPathMove>();
    Player::Step(kDt);
    EXPECT_TRUE(m->isRun);
    EXPECT_EQ(m->mHaveRanLength, 0.0f);
    EXPECT_FALSE(idle->IsMoving());
}

}  // namespace

namespace {

TEST_F(MotionTest, PathMoveEaseLoadsByNameOrNumber) {
    auto* mover = GameObject::Create("Cart")->AddComponent<NORVA::NVPathMove>();
    // The field is reached through the type information and set from loose values, a string or a
    // number, instead of through the typed member.
    const engine::FieldEntry* ease = mover->GetTypeInfo().FindField("Ease");
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(mover->Ease, engine::Ease::Linear);
    ease->set(mover, "OutBack");
    EXPECT_EQ(mover->Ease, engine::Ease::OutBack);
    ease->set(mover, 0);
    EXPECT_EQ(mover->Ease, engine::Ease::Linear);
    // Neither an unknown name nor a number outside the list may leave an unusable ease behind; the
    // field must still read Linear afterwards.
    ease->set(mover, "NoSuchEase");
    ease->set(mover, 999);
    EXPECT_EQ(mover->Ease, engine::Ease::Linear);
}

}  // namespace
