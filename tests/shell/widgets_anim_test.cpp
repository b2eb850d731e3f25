/*
 * Steps the engine by whole frames to check how SkeletonAnimation plays, queues and completes
 * animations, and how FingerTip uses one to blink a finger hint. The two keep time differently:
 * the skeleton advances by the frame's duration times its time scale, while FingerTip adds the
 * fixed step once per frame, so equal frame counts mean different times in the two halves.
 * FingerTip works on the skeleton of its own object and shows or hides it through animation name
 * and alpha together. Most tests stop a little before and after a switch, so changing a length or
 * step means recounting the frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "shell/widgets/FingerTip.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::GameObject;
using engine::SkeletonAnimation;

class AnimTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
};

// ---- the skeletal-animation stand-in ---------------------------------------------

TEST_F(AnimTest, NonLoopingAnimationCompletesOnceAfterItsLength) {
    struct Case {
        float timeScale;
        int framesBefore;  // frames of 1/60 s at which it has not completed yet
        int framesAt;      // frames at which it has
    };
    // Frames needed are 0.5 s / time scale * 60: 30 at scale 1, 15 at scale 2 and 60 at scale 0.5.
    // The count before is one frame less, which pins completion to the exact frame.
    const Case cases[] = {{1.0f, 29, 30}, {2.0f, 14, 15}, {0.5f, 59, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        auto* skel = GameObject::Create("Finger")->AddComponent<SkeletonAnimation>();
        skel->SetAnimationLength("tap", 0.5f);
        skel->SetTimeScale(c.timeScale);
        std::vector<std::string> done;
        skel->OnComplete.Add([&](SkeletonAnimation*, const std::string& name) { done.push_back(name); });
        skel->SetAnimation("tap", false);
        engine::Player::StepFrames(c.framesBefore, 1.0f / 60.0f);
        EXPECT_TRUE(done.empty());
        EXPECT_FALSE(skel->IsComplete());
        engine::Player::StepFrames(c.framesAt - c.framesBefore, 1.0f / 60.0f);
        EXPECT_EQ(done, (std::vector<std::string>{"tap"}));
        engine::Player::StepFrames(60, 1.0f / 60.0f);
        EXPECT_EQ(done.size(), 1u);                  // once
        EXPECT_EQ(skel->GetAnimationName(), "tap");  // holds its last pose
    }
}

TEST_F(AnimTest, LoopsQueueAndNames) {
    auto* skel = GameObject::Create("Finger")->AddComponent<SkeletonAnimation>();
    // An animation without a known length still gets a usable one, so it can complete.
    EXPECT_EQ(skel->GetAnimationLength("unknown"), SkeletonAnimation::kDefaultLength);
    skel->SetAnimationLength("idle", 0.25f);
    skel->SetAnimationLength("wave", 0.5f);
    int loops = 0;
    std::vector<std::string> done;
    // A looping animation reports completion at the end of each loop, so idle is counted apart
    // from the one-time wave.
    skel->OnComplete.Add([&](SkeletonAnimation*, const std::string& n) {
        if (n == "idle") ++loops;
        else done.push_back(n);
    });
    skel->SetAnimation("idle", true);
    // Queued behind a looping animation, wave waits for the current loop to end. Idle lasts 0.25 s
    // * 60 = 15 frames, so after those it has completed once and wave is playing.
    skel->AddAnimation("wave", false, 0.0f);
    engine::Player::StepFrames(15, 1.0f / 60.0f);  // one loop of idle, then wave starts
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(skel->GetAnimationName(), "wave");
    engine::Player::StepFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"wave"}));

    // Setting the playing name keeps its time; another name restarts; empty clears.
    skel->SetLoop(true);
    // SetAnimationName takes no loop argument, so the loop flag is set beforehand.
    skel->SetAnimationName("idle");
    // Moves the track time away from zero; otherwise a restart could not be told from time that
    // was kept.
    engine::Player::StepFrames(6, 1.0f / 60.0f);
    const float t = skel->GetTrackTime();
    skel->SetAnimationName("idle");
    EXPECT_EQ(skel->GetTrackTime(), t);
    skel->SetAnimationName("");
    EXPECT_FALSE(skel->IsPlaying());
    EXPECT_EQ(skel->GetAnimationName(), "");
}

TEST_F(AnimTest, ListenerThatDestroysTheAnimationIsSafe) {
    GameObject* go = GameObject::Create("Finger");
    auto* skel = go->AddComponent<SkeletonAnimation>();
    skel->SetAnimationLength("tap", 0.1f);
    skel->AddAnimation("after", false);
    // The listener destroys the component that is calling it, so that component must not touch its
    // own state once the listener returns.
    skel->OnComplete.Add([&](SkeletonAnimation* s, const std::string&) { engine::Object::DestroyImmediate(s); });
    skel->SetAnimation("tap", false);
    // Leaves an entry waiting when tap ends, so the destruction comes just when there is a next
    // animation to start. Tap takes 0.1 s, or 6 frames, and the 20 stepped go well past that.
    skel->AddAnimation("after", false);
    engine::Player::StepFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(go->GetComponent<SkeletonAnimation>(), nullptr);
}

TEST_F(AnimTest, LengthsFromTheSkeletonDataFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("skel_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "resources/Skel");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the skeleton reads it. The entry called bad holds text instead of a number and must
    // fall back to the default length.
    std::ofstream(dir / "resources/Skel/finger.json") << R"({"animations": {"animation": 0.8, "bad": "x"}})";
    std::ofstream(dir / "resources/Skel/broken.json") << "{ nope";
    // The data folder is shared by the whole process. It is put back at the end, before the folder
    // is deleted, so that later tests do not look for resources in a place that is gone.
    const fs::path prev = engine::Application::DataFolder();
    engine::Application::SetDataFolder(dir);

    auto* skel = GameObject::Create("Finger")->AddComponent<SkeletonAnimation>();
    skel->SetSkeletonDataPath("Skel/finger");
    EXPECT_FLOAT_EQ(skel->GetAnimationLength("animation"), 0.8f);
    EXPECT_FLOAT_EQ(skel->GetAnimationLength("bad"), SkeletonAnimation::kDefaultLength);
    // The 0.8 read before must not survive: setting a new path drops the old lengths even when the
    // new file cannot be parsed.
    skel->SetSkeletonDataPath("Skel/broken");  // logged; no lengths
    EXPECT_FLOAT_EQ(skel->GetAnimationLength("animation"), SkeletonAnimation::kDefaultLength);
    skel->SetSkeletonDataPath("Skel/missing");
    EXPECT_FLOAT_EQ(skel->GetAnimationLength("animation"), SkeletonAnimation::kDefaultLength);

    engine::Application::SetDataFolder(prev);
    fs::remove_all(dir);
}

// ---- FingerTip --------------------------------------------------------------------

class FingerTipTest : public AnimTest {
protected:
    // The skeleton starts in the shown state, so finding it hidden after the first step proves
    // that FingerTip did it. One second hidden and one second shown make a cycle of 2 s, or 100
    // frames at a fixed step of 0.02.
    void SetUp() override {
        AnimTest::SetUp();
        GameObject* go = GameObject::Create("Finger");
        mSkel = go->AddComponent<SkeletonAnimation>();
        mSkel->SetAnimationName("animation");
        mSkel->SetAlpha(1.0f);
        mTip = go->AddComponent<NORVA::FingerTip>();
        mTip->intervalTime = 1.0f;
        mTip->durationTime = 1.0f;
    }
    // Name and alpha must agree. Shown and Hidden are not opposites: a half-switched skeleton
    // fails both.
    bool Shown() const { return mSkel->GetAnimationName() == "animation" && mSkel->GetAlpha() == 1.0f; }
    bool Hidden() const { return mSkel->GetAnimationName().empty() && mSkel->GetAlpha() == 0.0f; }

    SkeletonAnimation* mSkel = nullptr;
    NORVA::FingerTip* mTip = nullptr;
};

// The cycle counts frames times the fixed step, whatever the frame's duration.
TEST_F(FingerTipTest, ClockAdvancesByTheFixedStepOncePerFrame) {
    // The same frame counts must give the same result for each frame duration, from 1/60 s up to
    // 0.2 s.
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f, 0.2f}) {
        SCOPED_TRACE(dt);
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Player::Step(dt);  // start: the finger is hidden
        EXPECT_TRUE(Hidden());
        mTip->SetEnableTip(true);
        EXPECT_TRUE(mTip->GetEnableTip());
        // 25 frames * 0.02 = 0.5, whatever dt is.
        engine::Player::StepFrames(25, dt);
        EXPECT_NEAR(mTip->GetCurrentTime(), 0.5f, 1e-4f);
        engine::Player::StepFrames(24, dt);  // 0.98: still the hidden phase
        EXPECT_TRUE(Hidden());
        // The sum of 0.02 steps reaches 1.0 within a frame of the exact count.
        engine::Player::StepFrames(3, dt);
        EXPECT_TRUE(Shown());
        engine::Player::StepFrames(46, dt);  // about 1.98: shown
        EXPECT_TRUE(Shown());
        // In all 102 frames have passed, 2.04 s of steps, so the cycle has wrapped and the clock
        // is close to zero again.
        engine::Player::StepFrames(4, dt);  // 2.0 reached: hidden, the cycle restarts
        EXPECT_TRUE(Hidden());
        EXPECT_LT(mTip->GetCurrentTime(), 0.1f);
        // Brings the clock back to zero and hides the finger, so the next round of the loop starts
        // from the same state.
        mTip->SetEnableTip(false);
    }
}

TEST_F(FingerTipTest, SwitchingOffHidesAtOnceAndOnRestartsTheInterval) {
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Player::Step(1.0f / 60.0f);
    mTip->SetEnableTip(true);
    // 60 * 0.02 = 1.2 s, which is inside the shown second.
    engine::Player::StepFrames(60, 1.0f / 60.0f);
    ASSERT_TRUE(Shown());
    mTip->SetEnableTip(false);
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(mTip->GetCurrentTime(), 0.0f);
    // 100 frames would be a full cycle, so a clock still running would have passed through the
    // shown phase.
    engine::Player::StepFrames(100, 1.0f / 60.0f);
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(mTip->GetCurrentTime(), 0.0f);  // stopped: the clock stands
    mTip->SetEnableTip(true);
    // 45 * 0.02 = 0.9 s is still hidden; the 10 frames after it bring 1.1 s and the finger. Had
    // the old 1.2 s been kept, the finger would be visible here.
    engine::Player::StepFrames(45, 1.0f / 60.0f);
    EXPECT_TRUE(Hidden());  // a full hidden interval again
    engine::Player::StepFrames(10, 1.0f / 60.0f);
    EXPECT_TRUE(Shown());
}

// The object has no SkeletonAnimation, so stepping and switching must cope with there being
// nothing to show or hide. Switching off still sets the clock to zero.
TEST_F(FingerTipTest, WithoutASkeletonItOnlyKeepsTime) {
    auto* bare = GameObject::Create("Bare")->AddComponent<NORVA::FingerTip>();
    bare->SetEnableTip(true);
    engine::Player::StepFrames(400, 1.0f / 60.0f);
    bare->SetEnableTip(false);
    EXPECT_EQ(bare->GetCurrentTime(), 0.0f);
}

}  // namespace
