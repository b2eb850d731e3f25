/*
 * Defines a coroutine type whose waits are plain data for a scheduler to poll. Awaiting one of the
 * wait types goes through the promise's await_transform, which stores the request and suspends;
 * the scheduler later reads the promise and resumes the handle. A Routine owns its coroutine frame
 * until Release passes the handle to a holder who must destroy it.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/runtime/AsyncOperation.h"

namespace engine {

// What a routine waits for when it suspends.
struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Until, Operation, Child };

class Routine;

// A routine: a C++20 coroutine started by a script (Script::StartCoroutine),
// owned by it and advanced by the frame loop. `co_await` one of the wait types
// above, an AsyncOperationPtr, or another Routine (which runs to its end first).
class Routine {
public:
    // Since await_transform is declared, co_await compiles only for operands that convert to one
    // of its parameter types.
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::function<bool()> condition;
        AsyncOperationPtr operation;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;
        // Frame in which the wait was set, so that a wait can be held back until a later one.
        uint64_t setFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Calling a routine function runs none of its body; that starts with the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so that done() and error can still be read
        // before the owner destroys it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept for whoever resumed the coroutine, instead of leaving resume() as an exception.
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitForFixedUpdate);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(AsyncOperationPtr op);
        std::suspend_always await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    // The source is left empty, so that just one Routine destroys the frame.
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(mHandle, {}); }
    bool Valid() const { return static_cast<bool>(mHandle); }

private:
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

}  // namespace engine
