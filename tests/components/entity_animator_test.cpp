/*
 * Drives an entity's animation calls over a small controller built from JSON and checks when the
 * end of an animation is reported. The player is stepped by a fixed time, and completion listeners
 * collect the names that come back. An animation can end in two ways: its normalized time passes
 * the requested loop count, or the animator moves on to another state. The remaining tests cover
 * pausing, delayed starts, an object without an animator, and the order of a state watcher's
 * events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "components/entity/AnimatorEntity.h"
#include "components/entity/StateMachineBehaviour4DotX.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using namespace engine;
using namespace NORVA;

namespace {
// An eighth of a second is exact in binary, so eight frames add up to exactly 1 s and the tests
// can tell reaching a limit from passing it.
constexpr float kDt = 0.125f;

// Idle loops (1 s); Wave (0.5 s) goes back to Idle at its end over 0.25 of its length.
AnimatorControllerPtr Controller(bool withWave) {
    nlohmann::json states = nlohmann::json::array({{{"name", "Idle"}, {"length", 1}, {"loop", true}}});
    nlohmann::json transitions = nlohmann::json::array();
    // Without Wave there is no way out of Idle, so completion can come only from the time.
    if (withWave) {
        states.push_back({{"name", "Wave"}, {"length", 0.5}});
        transitions.push_back(
            {{"from", "Wave"}, {"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1.0}, {"duration", 0.25}});
    }
    return AnimatorController::FromJson(
        {{"layers", nlohmann::json::array({{{"states", states}, {"transitions", transitions}}})}});
}

// The pointers are null until Build has run, so each test calls it first.
class AnimatorEntityTest : public EngineTest {
protected:
    void Build(bool withWave) {
        go = GameObject::Create("Princess");
        animator = go->AddComponent<Animator>();
        // The controller is in place before the entity is added and before a state is asked for by
        // name.
        animator->SetController(Controller(withWave));
        entity = go->AddComponent<AnimatorEntity>();
        entity->OnAnimationCompletedWithName.Add([this](const std::string& name, AnimatorEntity* sender) {
            EXPECT_EQ(sender, entity);
            reports.push_back(name);
        });
    }

    GameObject* go = nullptr;
    Animator* animator = nullptr;
    AnimatorEntity* entity = nullptr;
    std::vector<std::string> reports;
};

TEST_F(AnimatorEntityTest, CompletionByTimeIsReportedEveryFrameWhileItHolds) {
    Build(false);
    int plain = 0;
    entity->OnAnimationCompleted.Add([&] { ++plain; });
    ASSERT_TRUE(entity->PlayAnimation("Idle"));
    // The check in frame n sees n - 1 eighths of the loop, so the ninth frame sees exactly 1 and
    // the tenth sees 1.125.
    for (int i = 0; i < 9; ++i) Player::Step(kDt);
    EXPECT_TRUE(reports.empty());  // normalized time has reached 1 but not passed it
    for (int i = 0; i < 3; ++i) Player::Step(kDt);
    // Frames 10, 11 and 12 are past the end and report once each.
    EXPECT_EQ(reports, std::vector<std::string>(3, "Idle"));
    EXPECT_EQ(plain, 3);

    // Playing the started state again restarts it instead of cross-fading.
    ASSERT_TRUE(entity->PlayAnimation("Idle", 0.1f, 2));
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    reports.clear();
    // The same count for two loops: frame 17 sees exactly 2, and frame 18 sees 2.125 and reports.
    for (int i = 0; i < 17; ++i) Player::Step(kDt);
    EXPECT_TRUE(reports.empty());  // loop count 2 waits for normalized time past 2
    Player::Step(kDt);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AnimatorEntityTest, CompletionByTransitionIsReportedOnce) {
    Build(true);
    ASSERT_TRUE(entity->PlayAnimation("Wave"));
    EXPECT_TRUE(entity->IsPlaying("Wave"));
    EXPECT_FALSE(entity->PlayAnimation("Wave", 0.1f, 1, 1.0f, false));  // already the next state
    // 3.75 s take Wave to its end and Idle through several loops. Idle was not started through the
    // entity, so its loops add no reports.
    for (int i = 0; i < 30; ++i) Player::Step(kDt);
    EXPECT_EQ(reports, std::vector<std::string>({"Wave"}));
    EXPECT_TRUE(entity->IsPlaying("Idle"));
}

TEST_F(AnimatorEntityTest, PauseResumeAndMissingAnimator) {
    Build(false);
    animator->SetSpeed(0.5f);
    entity->PauseAnimation();
    EXPECT_FLOAT_EQ(animator->GetSpeed(), 0.0f);
    entity->ResumeAnimation();
    // Resuming sets the speed to 1 and does not bring back the 0.5 from before the pause.
    EXPECT_FLOAT_EQ(animator->GetSpeed(), 1.0f);

    GameObject* bare = GameObject::Create("Bare");
    AnimatorEntity* lone = bare->AddComponent<AnimatorEntity>();
    EXPECT_FALSE(lone->PlayAnimation("Idle"));
    EXPECT_FALSE(lone->IsPlaying("Idle"));
    lone->PauseAnimation();
    // Pausing and a frame's update must also get by without an animator.
    Player::Step(kDt);
}

TEST_F(AnimatorEntityTest, DelayedPlayUsesTheLastName) {
    Build(true);
    entity->DelayPlayAnimation(0.25f, "Idle");
    // Replaces the name given before, so whichever delay runs out plays Wave. The delay is two
    // frames long, and the third leaves a margin.
    entity->DelayPlayAnimation(0.25f, "Wave");
    for (int i = 0; i < 3; ++i) Player::Step(kDt);
    EXPECT_TRUE(entity->IsPlaying("Wave"));
}

TEST_F(AnimatorEntityTest, StateWatcherGivesExitBeforeUpdateAtTheEndOfATransition) {
    Build(true);
    auto* watcher = go->AddComponent<StateMachineBehaviour4DotX>();
    std::vector<std::string> log;
    auto note = [&log](const char* what) {
        // The log is captured by reference and must outlive the watcher's calls; the prefix is a
        // string literal, so keeping its pointer is fine.
        return [&log, what](Animator*, const AnimatorStateInfo& info, int layer) {
            log.push_back(std::string(what) +
                          (info.IsName("Idle")   ? "Idle"
                           : info.IsName("Wave") ? "Wave"
                                                 : "?") +
                          std::to_string(layer));
        };
    };
    watcher->onStateEnter.Add(note("enter:"));
    watcher->onStateUpdate.Add(note("update:"));
    watcher->onStateExit.Add(note("exit:"));
    Player::Step(kDt);
    EXPECT_EQ(log, std::vector<std::string>({"enter:Idle0"}));
    animator->CrossFade("Wave", 0.125f);  // one frame
    // Drops the first enter of Idle, so that only the events of the cross-fade are compared.
    log.clear();
    Player::Step(kDt);  // sees the transition: enter of the destination
    Player::Step(kDt);  // transition over: exit of Idle, then update of Wave
    EXPECT_EQ(log, std::vector<std::string>({"enter:Wave0", "exit:Idle0", "update:Wave0"}));
}

}  // namespace
