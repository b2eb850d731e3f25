// Real-time pacing on a virtual wall clock: frames at the target rate, steps
// from the clock, and a stall capped.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/FramePacer.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::FramePacer;

class FramePacerTest : public EngineTest {
protected:
    // The wall clock stands still unless the pacer waits or a test moves it.
    FramePacer Pacer(double maxStep = FramePacer::kDefaultMaxStep) {
        return FramePacer(
            60, maxStep, [this] { return mNow; },
            [this](double s) {
                mWaits.push_back(s);
                mNow += s;
            });
    }
    double mNow = 1000.0;
    std::vector<double> mWaits;
};

TEST_F(FramePacerTest, FramesComeAtTheTargetRateWithTheWallTimeAsTheirStep) {
    FramePacer pacer = Pacer();
    EXPECT_FLOAT_EQ(pacer.NextStep(), 1.0f / 60.0f);  // the first frame: one period
    EXPECT_TRUE(mWaits.empty());
    // A quick frame (4 ms of work) waits for the rest of the period.
    mNow += 0.004;
    EXPECT_NEAR(pacer.NextStep(), 1.0 / 60.0, 1e-6);
    ASSERT_EQ(mWaits.size(), 1u);
    EXPECT_NEAR(mWaits[0], 1.0 / 60.0 - 0.004, 1e-9);
    // A frame a little late (20 ms): the next one comes sooner, keeping the cadence.
    mNow += 0.020;
    EXPECT_NEAR(pacer.NextStep(), 0.020, 1e-6);
    EXPECT_EQ(mWaits.size(), 1u);
    EXPECT_NEAR(pacer.NextStep(), 2.0 / 60.0 - 0.020, 1e-6);
    // A slow frame (40 ms) does not wait, its step is the time it took, and
    // after falling a frame behind the next is due one period later, not at once.
    mNow += 0.040;
    EXPECT_NEAR(pacer.NextStep(), 0.040, 1e-6);
    EXPECT_EQ(mWaits.size(), 2u);
    EXPECT_NEAR(pacer.NextStep(), 1.0 / 60.0, 1e-6);
    EXPECT_EQ(mWaits.size(), 3u);
}

TEST_F(FramePacerTest, AStallAdvancesTheGameByAtMostTheCap) {
    FramePacer pacer = Pacer();
    for (int i = 0; i < 30; ++i) engine::Player::Step(pacer.NextStep());
    EXPECT_NEAR(engine::Time::UnscaledTime(), 0.5, 1e-3);
    const double before = engine::Time::UnscaledTime();
    const double scaledBefore = engine::Time::TimeAsDouble();
    mNow += 2.0;  // the window was dragged or the machine stalled
    engine::Player::Step(pacer.NextStep());
    EXPECT_LE(engine::Time::UnscaledTime() - before, FramePacer::kDefaultMaxStep + 1e-6);
    EXPECT_LE(engine::Time::TimeAsDouble() - scaledBefore, FramePacer::kDefaultMaxStep + 1e-6);
    EXPECT_GT(engine::Time::UnscaledTime() - before, 0.05);
    // Then back to real time.
    engine::Player::Step(pacer.NextStep());
    EXPECT_NEAR(engine::Time::UnscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    // A cap below one frame is raised to one frame.
    EXPECT_DOUBLE_EQ(Pacer(0.0).MaxStep(), 1.0 / 60.0);
}

}  // namespace
