/*
 * Drives an Animator with a two-state controller and checks what GameUtils::IsPlaying reports
 * before, during and after the blend from Idle to Run. The engine is advanced by hand with
 * Player::Step, so each check sees a known point of the blend.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "framework/GameUtils.h"
#include "fixtures/EngineTest.h"

using namespace engine;

using GameUtilsAnimatorTest = EngineTest;

TEST_F(GameUtilsAnimatorTest, IsPlayingCountsTheNextStateDuringATransition) {
    auto* animator = GameObject::Create("Horse")->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base", "defaultState": "Idle",
        "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 1, "loop": true}],
        "transitions": [{"from": "Idle", "to": "Run", "duration": 0.5,
                         "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})")));
    Player::Step(0.1f);
    EXPECT_FALSE(NORVA::GameUtils::IsPlaying(nullptr, "Idle", 0));
    EXPECT_TRUE(NORVA::GameUtils::IsPlaying(animator, "Idle", 0));
    EXPECT_FALSE(NORVA::GameUtils::IsPlaying(animator, "Run", 0));
    // The transition lasts 0.5, so the single 0.1 step after the trigger lands inside it, where
    // both states count as playing.
    animator->SetTrigger("Go");
    Player::Step(0.1f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(NORVA::GameUtils::IsPlaying(animator, "Idle", 0));
    EXPECT_TRUE(NORVA::GameUtils::IsPlaying(animator, "Run", 0));
    // Ten steps add 1.0, twice the length of the blend, so it has ended and Idle no longer counts.
    for (int i = 0; i < 10; ++i) Player::Step(0.1f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FALSE(NORVA::GameUtils::IsPlaying(animator, "Idle", 0));
    EXPECT_TRUE(NORVA::GameUtils::IsPlaying(animator, "Run", 0));
}
