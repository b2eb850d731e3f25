// The prince of the horse dress-up scene: its idle timer switched off, the
// "DressType" reset on entering "aniIdle", the animator queries, the pose
// events and the replacement of a placeholder.
#include <gtest/gtest.h>

#include "components/effects/RandomIdleController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "minigames/care/P002Role.h"
#include "tests/minigames/care/p002_test_support.h"

using engine::GameObject;
using NORVA::P002Role;
using namespace p002test;

namespace {

class P002PrinceTest : public P002Test {};

TEST_F(P002PrinceTest, SceneDataPrinceHooksItsAnimator) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    GameObject* go = GameObject::Find("Art/Prince");
    ASSERT_NE(go, nullptr);
    P002Role* prince = go->GetComponent<P002Role>();
    ASSERT_NE(prince, nullptr);
    auto* idle = go->GetComponent<NORVA::RandomIdleController>();
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->GetIsEnable());
    engine::Animator* animator = prince->GetAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(prince->IsPlaying("aniIdle", 0));

    // A parameter named like the playing state is refused unless it may overplay.
    EXPECT_FALSE(prince->SetAnimatorByParam("aniIdle", 2, false));
    EXPECT_TRUE(prince->SetAnimatorByParam("DressType", 3, false));
    EXPECT_EQ(animator->GetInteger("DressType"), 3);

    // A pose, then back to "aniIdle" through the animator: "DressType" is 0 again.
    animator->Play("aniWow", 0);
    StepSeconds(0.5f);
    ASSERT_TRUE(prince->IsPlaying("aniWow", 0));
    prince->SetAnimatorByParam("DressType", 4, true);
    StepSeconds(2.5f);
    EXPECT_TRUE(prince->IsPlaying("aniIdle", 0));
    EXPECT_EQ(animator->GetInteger("DressType"), 0);

    int poses = 0, finishes = 0;
    prince->PoseEnding("");  // nobody listening: nothing happens
    prince->OnPoseEnding.Add([&poses] { ++poses; });
    prince->OnAniFinish.Add([&finishes] { ++finishes; });
    prince->PoseEnding("x");
    prince->AniFinish("y");
    EXPECT_EQ(poses, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(P002PrinceTest, ReplaceTakesThePlaceholdersPlace) {
    ASSERT_NE(LoadScene(), nullptr);
    GameObject* art = GameObject::Find("Art");
    GameObject* placeholder = GameObject::Create("PrinceSpot", art->GetTransform());
    placeholder->GetTransform()->SetLocalPosition({1.0f, 0.0f, 2.0f});
    const engine::Ref<GameObject> spot(placeholder);
    P002Role* role = P002Role::Replace(placeholder);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetGameObject()->GetName(), "1002");
    EXPECT_EQ(role->GetTransform()->GetParent(), art->GetTransform());
    EXPECT_EQ(role->GetTransform()->GetLocalPosition(), engine::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(role->QueryDress(NORVA::PrinceRole::E_DressUpType::Coat), "Coat01");
    Steps(1);
    EXPECT_EQ(spot.Get(), nullptr);
    EXPECT_EQ(P002Role::Replace(nullptr), nullptr);
}

}  // namespace
