#include "engine/runtime/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

double FramePacer::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FramePacer::FramePacer(int fps, double maxStep, WallClock clock, Wait wait)
    : mPeriod(1.0 / static_cast<double>(std::max(1, fps))),
      mMaxStep(std::max(maxStep, 1.0 / static_cast<double>(std::max(1, fps)))),
      mClock(clock ? std::move(clock) : WallClock(&FramePacer::SteadySeconds)),
      mWait(wait ? std::move(wait)
                 : Wait([](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); })) {}

float FramePacer::NextStep() {
    double now = mClock();
    if (!mStarted) {
        mStarted = true;
        mLast = now;
        mDue = now + mPeriod;
        return static_cast<float>(mPeriod);
    }
    if (now < mDue) {
        mWait(mDue - now);
        now = std::max(mClock(), now);
    }
    const double step = std::clamp(now - mLast, 0.0, mMaxStep);
    mLast = now;
    // An even cadence while on time; after falling a whole frame behind, the
    // next frame is due one period from now rather than at once to catch up.
    mDue = now >= mDue + mPeriod ? now + mPeriod : mDue + mPeriod;
    return static_cast<float>(step);
}

}  // namespace engine
