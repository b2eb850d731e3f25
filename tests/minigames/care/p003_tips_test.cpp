// The turning hint: a spin and an alpha pulse counted in frames.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Player.h"
#include "minigames/care/P003tips.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using NORVA::P003tips;

namespace {

class P003TipsTest : public EngineTest {};

TEST_F(P003TipsTest, SpinsADegreeAndPulsesAStepEachFrameWhateverTheFrameTime) {
    GameObject* go = GameObject::Create("P003_tips");
    auto* sprite = GameObject::Create("ring", go->GetTransform())->AddComponent<engine::SpriteRenderer>();
    auto* tips = go->AddComponent<P003tips>();
    ASSERT_EQ(tips->renders.size(), 1u);
    EXPECT_FLOAT_EQ(tips->col.a, 0.01f);

    // Fifty frames of two different lengths: half way to clear, 50 degrees turned.
    for (int i = 0; i < 25; ++i) Player::Step(1.0f / 60.0f);
    for (int i = 0; i < 25; ++i) Player::Step(1.0f / 20.0f);
    EXPECT_NEAR(tips->spriteAlpha, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(go->GetTransform()->GetLocalEulerAngles().y, 50.0f, 1e-3f);
    EXPECT_TRUE(tips->IsBack);
    // Clear after about 100 frames, then back up.
    for (int i = 0; i < 51; ++i) Player::Step(1.0f / 60.0f);
    EXPECT_FALSE(tips->IsBack);
    EXPECT_LT(sprite->GetColor().a, 0.02f);
    for (int i = 0; i < 50; ++i) Player::Step(1.0f / 60.0f);
    EXPECT_NEAR(sprite->GetColor().a, 0.5f, 0.02f);

    tips->SetTipsEnable(false);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_FALSE(tips->GetTipsEnable());
    tips->SetTipsEnable(true);
    EXPECT_TRUE(go->ActiveSelf());
}

}  // namespace
