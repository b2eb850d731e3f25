#pragma once
#include <functional>

namespace engine {

// Real-time frame pacing for a frame loop that a person watches: frames come
// at a target rate, and each frame's step is the wall time since the previous
// frame, capped so that a stall (a dragged or paused window, a slow frame)
// does not fast-forward the game. The wall clock and the wait are injectable,
// so that tests run it on a virtual clock.
class FramePacer {
public:
    // Monotonic seconds.
    using WallClock = std::function<double()>;
    // Waits the given seconds.
    using Wait = std::function<void(double seconds)>;

    static constexpr double kDefaultMaxStep = 0.1;

    // fps below 1 counts as 1; without a clock or wait, the machine's steady
    // clock and a thread sleep.
    explicit FramePacer(int fps = 60, double maxStep = kDefaultMaxStep, WallClock clock = {}, Wait wait = {});

    // Waits until the next frame is due and returns its step in seconds: the
    // wall time since the previous frame, at most the cap (the first frame:
    // one frame period).
    float NextStep();

    double Period() const { return mPeriod; }
    double MaxStep() const { return mMaxStep; }

    static double SteadySeconds();

private:
    double mPeriod;
    double mMaxStep;
    WallClock mClock;
    Wait mWait;
    bool mStarted = false;
    double mLast = 0.0;  // when the previous frame began
    double mDue = 0.0;   // when the next frame is due
};

}  // namespace engine
