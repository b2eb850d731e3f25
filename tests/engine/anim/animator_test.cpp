/*
 * Drives an Animator with a small two-layer controller in fixed steps and checks its clock,
 * events, transitions and handling of bad arguments. The controller is parsed from JSON that names
 * its behaviour and event function as strings, so the script and behaviour below are registered
 * under those names. Both append to one shared log, which the tests compare with the expected
 * order of calls.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
// Outlives a single test, so SetUp empties it.
std::vector<std::string> s_calls;

// Receives the animation event: the controller's "OnStep" is matched to the method by the name
// given in Reflect, so the two strings must agree.
class AnimEventSink : public Script {
    ENGINE_TYPE(AnimEventSink, Script)
public:
    void OnStep(const std::string& arg) { s_calls.push_back("step:" + arg); }
};
ENGINE_IMPLEMENT_TYPE(AnimEventSink)
void AnimEventSink::Reflect(TypeBuilder<AnimEventSink>& b) { b.Method("OnStep", &AnimEventSink::OnStep); }

class RecordingBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator*, const AnimatorStateInfo& i, int layer) override { Note("enter", i, layer); }
    void OnStateUpdate(Animator*, const AnimatorStateInfo& i, int layer) override { Note("update", i, layer); }
    void OnStateExit(Animator*, const AnimatorStateInfo& i, int layer) override { Note("exit", i, layer); }

private:
    // Both layers have a state called Idle, so the layer number is part of the entry.
    static void Note(const char* what, const AnimatorStateInfo& i, int layer) {
        const char* name = i.IsName("Idle") ? "Idle" : i.IsName("Run") ? "Run" : "?";
        s_calls.push_back(std::string(what) + ":" + name + ":" + std::to_string(layer));
    }
};

// An eighth of a second is exact in binary, so repeated steps add up without rounding and land
// exactly on the event times.
constexpr float kDt = 0.125f;

// Only the Base states carry the behaviour, so Upper leaves no entries in the log. Upper names no
// default state and is expected to run its single one. No test sets Speed, so the transition from
// Any stays idle.
AnimatorControllerPtr MakeController() {
    return AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Speed", "type": "float"}],
      "layers": [{"name": "Base", "defaultState": "Idle",
        "states": [
          {"name": "Idle", "length": 1, "loop": true, "behaviours": ["RecordingBehaviour"],
           "events": [{"time": 0.5, "function": "OnStep", "string": "idle"}]},
          {"name": "Run", "length": 0.5, "loop": false, "behaviours": ["RecordingBehaviour"]}],
        "transitions": [
          {"from": "Idle", "to": "Run", "duration": 0.125, "conditions": [{"parameter": "Go", "mode": "If"}]},
          {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": -1}]}]},
        {"name": "Upper", "weight": 0.5, "states": [{"name": "Idle", "length": 2}]}]})"));
}

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        s_calls.clear();
        // Registered before the controller is attached, since the JSON refers to the behaviour
        // only by this name.
        StateMachineBehaviour::Register<RecordingBehaviour>("RecordingBehaviour");
        go = GameObject::Create("Hero");
        go->AddComponent<AnimEventSink>();
        animator = go->AddComponent<Animator>();
        animator->SetController(MakeController());
    }

    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NormalizedTimeKeepsGrowingAndEventsFireEachPass) {
    ASSERT_EQ(animator->GetLayerCount(), 2);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    // 20 steps make 2.5 s: 2.5 passes of the 1 s Idle and 1.25 of the 2 s Upper state. The third
    // event falls exactly on the last step, so the end of a step must count.
    for (int i = 0; i < 20; ++i) Player::Step(kDt);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 2.5f);
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.25f);  // non-looping, past 1
    int steps = 0;
    for (const auto& c : s_calls) steps += c == "step:idle";
    EXPECT_EQ(steps, 3);  // at 0.5, 1.5 and 2.5 seconds
}

TEST_F(AnimatorTest, TriggerTransitionTellsBehavioursAndIsConsumed) {
    Player::Step(kDt);
    // Drops what Idle logged while starting, leaving only the transition's calls.
    s_calls.clear();
    animator->SetTrigger("Go");
    Player::Step(kDt);  // the transition begins: Run enters
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    // The trigger is spent when the transition begins, not when it ends.
    EXPECT_FALSE(animator->GetBool("Go"));
    Player::Step(kDt);  // 0.125 of Idle's 1 s: done, Idle exits
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // Run enters before Idle exits, both are updated while they blend, and afterwards only Run is.
    const std::vector<std::string> expected = {"enter:Run:0", "update:Idle:0", "update:Run:0", "exit:Idle:0",
                                               "update:Run:0"};
    EXPECT_EQ(s_calls, expected);
}

TEST_F(AnimatorTest, PlayCrossFadeSpeedAndBadInput) {
    animator->Play("Run", 0, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    animator->SetSpeed(2.0f);
    // At speed 2 the step covers 0.25 s, half of Run's 0.5 s, taking the time from 0.5 to 1.0.
    Player::Step(kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    animator->CrossFade("Idle", 0.5f);  // half of Run's 0.5 s
    EXPECT_TRUE(animator->IsInTransition(0));
    // The fade lasts 0.25 s and speed 2 applies to it as well, so one step completes it.
    Player::Step(kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Unknown states and parameters must be tolerated, and layers out of range answer with an
    // empty info whose hash is 0. Layer 0 does exist, but has no next state outside a transition.
    animator->Play("Missing");
    animator->SetFloat("Missing", 1.0f);
    EXPECT_FALSE(animator->IsInTransition(7));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(-1).nameHash, 0);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).nameHash, 0);
}

TEST_F(AnimatorTest, DestroyedAnimatorIsNoLongerAdvanced) {
    // Both fixture pointers dangle from here on, so the test can only check that the step returns.
    Object::DestroyImmediate(go);
    Player::Step(kDt);  // must not touch the destroyed animator
    SUCCEED();
}

}  // namespace
