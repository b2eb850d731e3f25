// A picked twig: off its anchor where it was, spinning one turn a second and
// falling one unit a second, destroyed once below y -0.3.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Player.h"
#include "minigames/care/P003TreeBranch.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Vector3;
using NORVA::P003TreeBranch;

namespace {

class P003TreeBranchTest : public EngineTest {};

TEST_F(P003TreeBranchTest, FallsOneTurnAndOneUnitASecondThenIsDestroyedBelowTheFloor) {
    GameObject* anchor = GameObject::Create("LeftTreePos_0");
    anchor->GetTransform()->SetPosition({0.5f, 1.2f, 0.0f});
    anchor->GetTransform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject* go = GameObject::Create("TreeBranch", anchor->GetTransform());
    go->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* box = go->AddComponent<engine::BoxCollider>();
    auto* twig = go->AddComponent<P003TreeBranch>();
    engine::Ref<GameObject> ref(go);

    Player::Step(0.1f);
    EXPECT_EQ(go->GetTransform()->GetPosition(), Vector3(0.5f, 1.2f, 0.0f));  // stuck until picked

    twig->Fall(1.0f, 360.0f);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_EQ(go->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(go->GetTransform()->GetPosition(), Vector3(0.5f, 1.2f, 0.0f));
    const Vector3 up0 = go->GetTransform()->Up();

    Player::StepSeconds(0.25f, 0.05f);  // a quarter turn about the twig's own -x, a quarter unit down
    EXPECT_NEAR(go->GetTransform()->GetPosition().y, 0.95f, 1e-4f);
    EXPECT_NEAR(go->GetTransform()->GetPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(go->GetTransform()->Up(), up0), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(go->GetTransform()->Forward(), Vector3::Up()), 1.0f, 1e-4f);
    Player::StepSeconds(0.75f, 0.05f);  // a whole turn after one second
    EXPECT_NEAR(go->GetTransform()->GetPosition().y, 0.2f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(go->GetTransform()->Up(), up0), 1.0f, 1e-4f);

    Player::StepSeconds(0.45f, 0.05f);  // y -0.25: still there
    ASSERT_TRUE(ref.Get());
    Player::Step(0.1f);  // y -0.35
    EXPECT_FALSE(ref.Get());
    EXPECT_TRUE(anchor->GetTransform()->GetChildCount() == 0);
}

}  // namespace
