/*
 * Runs coroutines and input through the player's frame loop and checks in which frame each effect
 * shows. The routine tests start a Runner coroutine, step the player with a fixed delta time and
 * compare the log the coroutine left behind. The input tests queue touches and keys first and read
 * them back after a step, because the step is what turns queued events into phases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
// Each routine writes to log around its waits, so the order of entries and the frame numbers in
// them show when it was resumed.
class Runner : public Script {
    ENGINE_TYPE(Runner, Script)
public:
    std::vector<std::string> log;
    Routine Waits() {
        log.push_back("start");
        co_await NextFrame{};
        log.push_back("frame " + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds{0.5f};
        log.push_back("after 0.5 at frame " + std::to_string(Time::FrameCount()));
        // Awaiting another routine holds this one until the child has finished, so "child done"
        // must come after the child's last entry.
        co_await Child();
        log.push_back("child done");
    }
    Routine Child() {
        log.push_back("child");
        co_await WaitForEndOfFrame{};
        log.push_back("child end of frame");
    }
    Routine Throws() {
        // The wait comes first so that the exception is raised while a frame is being stepped, not
        // inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(Runner)

class RoutineTest : public EngineTest {
protected:
};
}  // namespace

TEST_F(RoutineTest, WaitsResumeInTheirPhases) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Waits());
    EXPECT_EQ(r->log, (std::vector<std::string>{"start"}));  // ran to its first wait at once
    Player::StepFrames(40, 0.02f);
    // Frame 1 resumes the frame wait; 0.5 s from t = 0.02 is t = 0.52, frame 26.
    EXPECT_EQ(r->log, (std::vector<std::string>{"start", "frame 1", "after 0.5 at frame 26", "child",
                                                "child end of frame", "child done"}));
}

TEST_F(RoutineTest, ErrorInRoutineIsLoggedAndEndsIt) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Throws());
    // Three steps are taken although the error comes in the first; a routine that was not ended
    // could log again in the others, and the count must stay 1.
    Player::StepFrames(3, 0.02f);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "boom"), 1);
}

using InputTest = EngineTest;

TEST_F(InputTest, PhasesOfTouchesAndKeysAcrossFrames) {
    Input::TouchDown(3, {10, 10});
    Input::TapKey(KeyCode::Escape);
    Player::Step(0.02f);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Input::TouchMove(3, {15, 10});
    Input::TouchUp(3, {20, 10});  // a move and an end in one frame: moved shows as the end's delta
    Player::Step(0.02f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The end reports the whole way since the last frame: from x = 10 to 20 is 10, although the
    // queued move stopped at 15.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10.0f);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Player::Step(0.02f);
    // An ended touch stays readable for one frame and is gone after the next step.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
    Input::TouchDown(1, {0, 0});
    Input::TouchUp(1, {0, 0});  // down and up between two frames: two phases
    Player::Step(0.02f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Player::Step(0.02f);
    // The release is held back one frame, so code polling once per frame sees Began before Ended
    // even for a very short tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}
