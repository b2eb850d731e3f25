/*
 * Runs the game one frame at a time and keeps the hooks through which other modules join in. Step
 * moves the clock, then calls World, Scheduler and the hooks in a set order that scripts and
 * modules depend on. Hooks and reset handlers live in one LoopState shared by the static methods,
 * and ResetAll leaves both lists in place.
 */
#include "engine/runtime/Player.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {
struct Hook {
    int token;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};
struct LoopState {
    std::vector<Hook> hooks;
    int nextToken = 1;
    std::vector<std::function<void()>> resetHandlers;
};
// Built on first use, so that a static initializer in another source file can already register a
// hook.
LoopState& State() {
    static LoopState s;
    return s;
}
void RunHooks(FramePhase phase) {
    // Hooks are few; index loop so a hook may add another.
    auto& hooks = State().hooks;
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].phase == phase) hooks[i].fn();
}
}  // namespace

int Player::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    LoopState& s = State();
    int token = s.nextToken++;
    Hook h{token, phase, order, std::move(fn)};
    // The list stays sorted by phase and order, and upper_bound puts equals last: with orders 0
    // and 10 present, a new 0 in the same phase lands between them.
    auto it = std::upper_bound(s.hooks.begin(), s.hooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    s.hooks.insert(it, std::move(h));
    return token;
}

void Player::RemoveHook(int token) {
    auto& v = State().hooks;
    v.erase(std::remove_if(v.begin(), v.end(), [token](const Hook& h) { return h.token == token; }), v.end());
}

void Player::Step(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    World& world = World::Get();
    Scheduler& sched = Scheduler::Get();

    // Only game time is capped and scaled. With a cap of 0.1 and a scale of 0.5, a dt of 0.3 adds
    // 0.05 to s_time but 0.3 to s_unscaledTime.
    float scaled = std::min(dt, Time::s_maximumDeltaTime) * Time::s_timeScale;
    ++Time::s_frameCount;
    Time::s_unscaledDeltaTime = dt;
    Time::s_unscaledTime += dt;
    Time::s_realtime += dt;

    Input::BeginFrame(dt);
    RunHooks(FramePhase::FrameStart);
    world.RunPendingStarts();

    Time::s_time += scaled;
    const double fixedDt = Time::s_fixedDeltaTime;
    // The remainder waits for later frames: from zero, with a fixed step of 0.02, a frame of 0.05
    // runs the steps at 0.02 and 0.04 and leaves 0.01.
    while (Time::s_fixedTime + fixedDt <= Time::s_time + kTimeEpsilon) {
        Time::s_fixedTime += fixedDt;
        Time::s_inFixedStep = true;
        Time::s_deltaTime = static_cast<float>(fixedDt);
        double frameTime = Time::s_time;
        // Code in a fixed step sees that step's time. The frame's time must come back afterwards,
        // or the loop condition would fail after the first step.
        Time::s_time = Time::s_fixedTime;
        world.RunFixedUpdate();
        RunHooks(FramePhase::FixedStep);
        sched.TickRoutines(WaitKind::FixedUpdate);
        Time::s_time = frameTime;
        Time::s_inFixedStep = false;
        world.RunPendingStarts();
    }
    Time::s_deltaTime = scaled;

    world.RunPendingStarts();
    world.RunUpdate();
    sched.TickInvokes();
    sched.TickRoutines(WaitKind::NextFrame);
    RunHooks(FramePhase::AfterUpdate);
    world.RunLateUpdate();
    RunHooks(FramePhase::Render);
    sched.TickRoutines(WaitKind::EndOfFrame);
    world.FlushDestroy(Time::s_time);
    RunHooks(FramePhase::FrameEnd);
}

void Player::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Player::StepSeconds(float seconds, float dt) {
    // Without a positive dt the unscaled time would not advance and the loop below would not end.
    if (dt <= 0.0f) return;
    double end = Time::s_unscaledTime + seconds - kTimeEpsilon;
    while (Time::s_unscaledTime < end) Step(dt);
}

void Player::SetPaused(bool paused) { World::Get().SendApplicationPause(paused); }

void Player::Shutdown() {
    World::Get().SendApplicationQuit();
    PlayerPrefs::OnQuit();
}

void Player::ResetAll() {
    World::Get().Clear();
    Scheduler::Get().Clear();
    auto& handlers = State().resetHandlers;
    // Handlers run when objects and schedules are already gone but time and input still hold their
    // old values.
    for (size_t i = 0; i < handlers.size(); ++i) handlers[i]();
    Time::Reset();
    Input::Reset();
    Clock::Reset();
    Application::Reset();
    Screen::Reset();
    Debug::ClearCapture();
    Debug::SetCapture(true);  // the engine's default, whatever the last user set
}

void Player::AddResetHandler(std::function<void()> fn) { State().resetHandlers.push_back(std::move(fn)); }

}  // namespace engine
