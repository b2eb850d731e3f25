/*
 * Records in a coroutine's promise what it has just begun to wait for. Each overload stores its
 * deadline, condition, operation or child if it has one, and Set adds the wait kind and the
 * current frame, which the scheduler reads to decide when to resume. Every overload suspends, even
 * if the awaited thing is already done.
 */
#include "engine/runtime/Routine.h"

#include "engine/runtime/Time.h"

namespace engine {
namespace {
std::suspend_always Set(Routine::promise_type& p, WaitKind k) {
    p.wait = k;
    p.setFrame = Time::FrameCount();
    return {};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) { return Set(*this, WaitKind::NextFrame); }
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // A deadline, not a countdown: at time 2.0, a wait of 1.5 stores 3.5.
    until = Time::TimeAsDouble() + w.seconds;
    return Set(*this, WaitKind::Seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    until = Time::RealtimeAsDouble() + w.seconds;
    return Set(*this, WaitKind::SecondsRealtime);
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return Set(*this, WaitKind::EndOfFrame);
}
std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) {
    return Set(*this, WaitKind::FixedUpdate);
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    condition = std::move(w.condition);
    return Set(*this, WaitKind::Until);
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    auto c = std::move(w.condition);
    // An empty condition counts as a finished wait; calling it would throw.
    condition = [c] { return !c || !c(); };
    return Set(*this, WaitKind::Until);
}
std::suspend_always Routine::promise_type::await_transform(AsyncOperationPtr op) {
    operation = std::move(op);
    return Set(*this, WaitKind::Operation);
}
std::suspend_always Routine::promise_type::await_transform(Routine&& r) {
    child = r.Release();
    return Set(*this, WaitKind::Child);
}

}  // namespace engine
