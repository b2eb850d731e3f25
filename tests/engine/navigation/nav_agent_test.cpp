// The navigation agent stand-in: straight walks at its speed over the x-z
// plane, turning at its angular speed, halting at its stopping distance,
// stop and resume, and the walkable polygon that clamps walks and targets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshArea.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"
#include "tests/engine/math/test_util.h"

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshArea;
using engine::Player;
using engine::Vector2;
using engine::Vector3;
using engine::testing::Near;

namespace {

constexpr float kDt = 0.02f;

class NavAgentTest : public EngineTest {
protected:
    NavMeshAgent* MakeAgent(const Vector3& at, float speed, float angularSpeed) {
        GameObject* go = GameObject::Create("Walker");
        go->GetTransform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        agent->SetAngularSpeed(angularSpeed);
        return agent;
    }
    // A square ground from (-5, -5) to (5, 5) around `origin`.
    static NavMeshArea* MakeGround(const Vector3& origin = Vector3::Zero()) {
        GameObject* go = GameObject::Create("Ground");
        go->GetTransform()->SetPosition(origin);
        auto* area = go->AddComponent<NavMeshArea>();
        area->SetPoints({{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}});
        return area;
    }
    static void Seconds(float s) { Player::StepFrames(static_cast<int>(std::lround(s / kDt)), kDt); }
    static float Yaw(const NavMeshAgent* a) {
        float y = a->GetTransform()->GetEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

TEST_F(NavAgentTest, WalksStraightAtItsSpeedKeepingItsHeightAndArrives) {
    MakeGround();
    NavMeshAgent* agent = MakeAgent({0.0f, 0.3f, 0.0f}, 2.0f, 720.0f);
    EXPECT_FLOAT_EQ(agent->GetRemainingDistance(), 0.0f);    // no destination yet
    ASSERT_TRUE(agent->SetDestination({3.0f, 9.0f, 4.0f}));  // 5 away on the ground; its height is ignored
    EXPECT_FLOAT_EQ(agent->GetRemainingDistance(), 5.0f);

    Seconds(1.0f);
    EXPECT_TRUE(Near(agent->GetTransform()->GetPosition(), {1.2f, 0.3f, 1.6f}, 1e-3f));
    EXPECT_NEAR(agent->GetRemainingDistance(), 3.0f, 1e-3f);
    EXPECT_NEAR(agent->GetVelocity().Magnitude(), 2.0f, 1e-3f);

    Seconds(2.0f);
    EXPECT_TRUE(Near(agent->GetTransform()->GetPosition(), {3.0f, 0.3f, 4.0f}, 1e-4f));
    EXPECT_FLOAT_EQ(agent->GetRemainingDistance(), 0.0f);
    EXPECT_TRUE(Near(agent->GetVelocity(), Vector3::Zero()));
}

TEST_F(NavAgentTest, TurnsTowardItsWalkAtItsAngularSpeed) {
    NavMeshAgent* agent = MakeAgent(Vector3::Zero(), 0.5f, 90.0f);  // no area: unbounded ground
    agent->SetDestination({20.0f, 0.0f, 0.0f});                     // along +x: yaw 90
    Seconds(0.5f);
    EXPECT_NEAR(Yaw(agent), 45.0f, 0.5f);
    Seconds(0.6f);
    EXPECT_NEAR(Yaw(agent), 90.0f, 0.01f);                                          // and holds there
    agent->SetDestination({agent->GetTransform()->GetPosition().x, 0.0f, -20.0f});  // along -z: yaw 180
    Seconds(0.5f);
    EXPECT_NEAR(Yaw(agent), 135.0f, 0.5f);
}

TEST_F(NavAgentTest, HaltsAtItsStoppingDistance) {
    NavMeshAgent* agent = MakeAgent(Vector3::Zero(), 4.0f, 180.0f);
    agent->SetStoppingDistance(1.5f);
    agent->SetDestination({0.0f, 0.0f, 6.0f});
    Seconds(3.0f);
    EXPECT_TRUE(Near(agent->GetTransform()->GetPosition(), {0.0f, 0.0f, 4.5f}, 1e-4f));
    EXPECT_NEAR(agent->GetRemainingDistance(), 1.5f, 1e-4f);
}

TEST_F(NavAgentTest, StopKeepsTheDestinationResumeAndANewDestinationGoOn) {
    NavMeshAgent* agent = MakeAgent(Vector3::Zero(), 2.0f, 180.0f);
    agent->SetDestination({0.0f, 0.0f, 8.0f});
    Seconds(1.0f);
    agent->Stop();
    EXPECT_TRUE(agent->IsStopped());
    Seconds(1.0f);
    EXPECT_NEAR(agent->GetTransform()->GetPosition().z, 2.0f, 1e-3f);
    EXPECT_NEAR(agent->GetRemainingDistance(), 6.0f, 1e-3f);
    agent->Resume();
    Seconds(1.0f);
    EXPECT_NEAR(agent->GetTransform()->GetPosition().z, 4.0f, 1e-3f);

    agent->Stop();
    agent->SetDestination({0.0f, 0.0f, 0.0f});  // a new destination resumes
    EXPECT_FALSE(agent->IsStopped());
    Seconds(1.0f);
    EXPECT_NEAR(agent->GetTransform()->GetPosition().z, 2.0f, 1e-3f);

    agent->SetEnabled(false);  // a disabled agent stands
    Seconds(1.0f);
    EXPECT_NEAR(agent->GetTransform()->GetPosition().z, 2.0f, 1e-3f);
    EXPECT_FALSE(agent->SetDestination({NAN, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(agent->GetDestination(), Vector3::Zero()));
}

// A destination beyond the border is walked to the nearest border point; a
// walk from outside the ground comes onto it at once; the polygon follows
// its object's position.
TEST_F(NavAgentTest, WalksAreClampedToTheWalkablePolygon) {
    MakeGround({1.0f, 0.0f, 0.0f});  // x from -4 to 6
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 0.0f}, 3.0f, 360.0f);
    agent->SetDestination({10.0f, 0.0f, 2.0f});
    EXPECT_TRUE(Near(agent->GetDestination(), {6.0f, 0.0f, 2.0f}));
    Seconds(4.0f);
    EXPECT_TRUE(Near(agent->GetTransform()->GetPosition(), {6.0f, 0.0f, 2.0f}, 1e-4f));

    // Placed outside, the first step lands on the ground.
    NavMeshAgent* outside = MakeAgent({-9.0f, 0.0f, 0.0f}, 1.0f, 360.0f);
    outside->SetDestination({-9.0f, 0.0f, 3.0f});
    EXPECT_TRUE(Near(outside->GetDestination(), {-4.0f, 0.0f, 3.0f}));
    Player::Step(kDt);
    EXPECT_NEAR(outside->GetTransform()->GetPosition().x, -4.0f, 1e-4f);
}

// In an L-shaped ground a straight walk across the notch slides along its
// edges instead of crossing it.
TEST_F(NavAgentTest, AConcaveGroundIsNeverLeft) {
    GameObject* go = GameObject::Create("L");
    auto* area = go->AddComponent<NavMeshArea>();
    area->SetPoints({{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, 6.0f}, {0.0f, 6.0f}});
    NavMeshAgent* agent = MakeAgent({5.0f, 0.0f, 1.0f}, 2.0f, 360.0f);
    agent->SetDestination({1.0f, 0.0f, 5.0f});
    for (int i = 0; i < 250; ++i) {
        Player::Step(kDt);
        ASSERT_TRUE(area->Contains(agent->GetTransform()->GetPosition())) << "frame " << i;
    }
    EXPECT_TRUE(Near(agent->GetTransform()->GetPosition(), {1.0f, 0.0f, 5.0f}, 1e-3f));
    EXPECT_FALSE(area->Contains({4.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(area->Contains({2.0f, 0.0f, 4.0f}));  // an edge counts as inside
}

}  // namespace
