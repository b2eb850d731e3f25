/*
 * Runs delayed method calls and coroutines for scripts, driven by the frame loop's ticks. Entries
 * live in two lists, and a call or a resumed routine may add to or cancel from them while a tick
 * walks them. Hence removal only marks an entry, and Compact erases marked ones once mTickDepth is
 * back at zero, which keeps indices steady during a tick. The scheduler owns each routine's frame
 * from StartRoutine until it destroys it.
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

namespace engine {

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

void Scheduler::Invoke(Script* owner, std::string_view method, float delay, float rate, bool repeating) {
    if (!owner) return;
    const MethodEntry* entry = owner->GetTypeInfo().FindMethod(method);
    if (!entry) {
        Debug::LogError("Trying to Invoke method: " + owner->GetTypeInfo().name + "." + std::string(method) +
                        " couldn't be called.");
        return;
    }
    if (repeating && rate <= 0.00001f) {
        Debug::LogError("InvokeRepeating: the repeat rate of " + std::string(method) + " must be larger than 0.00001");
        return;
    }
    // A negative delay counts as 0. Invoked at time 2.0 with delay 1.5 and rate 0.5, a repeating
    // entry falls due at 3.5, 4.0, 4.5 and so on.
    mInvokes.push_back(
        {Ref<Script>(owner), owner, entry, Time::TimeAsDouble() + std::max(0.0f, delay), rate, repeating, false});
}

// A null method cancels all of the owner's calls. The owner pointer serves here only as a key to
// compare.
void Scheduler::CancelInvoke(const Script* owner, const std::string_view* method) {
    for (auto& e : mInvokes)
        if (e.ownerKey == owner && (!method || *e.method->name == *method)) e.cancelled = true;
    mNeedsCompact = true;
    if (mTickDepth == 0) Compact();
}

bool Scheduler::IsInvoking(const Script* owner, const std::string_view* method) const {
    for (auto& e : mInvokes)
        if (!e.cancelled && e.ownerKey == owner && (!method || *e.method->name == *method) && e.owner.Get())
            return true;
    return false;
}

void Scheduler::TickInvokes() {
    const double now = Time::TimeAsDouble();
    ++mTickDepth;
    // Calls added during this tick lie beyond n and wait for the next tick, so a method that
    // invokes itself with no delay cannot loop here.
    const size_t n = mInvokes.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = mInvokes[i];
        if (e.cancelled || e.due > now + kTimeEpsilon) continue;
        Script* owner = e.owner.Get();
        if (!owner) {
            e.cancelled = true;
            mNeedsCompact = true;
            continue;
        }
        const MethodEntry* method = e.method;  // the entry may move while the call runs
        if (e.repeating) {
            // The next time counts from the due time, not from now, so late frames cause no drift.
            // One tick makes at most one call per entry, however many periods have passed.
            e.due += e.rate;
        } else {
            // Marked before the call, so that IsInvoking is already false inside it and the method
            // may schedule itself anew.
            e.cancelled = true;
            mNeedsCompact = true;
        }
        method->call(owner, Variant{});
    }
    --mTickDepth;
    if (mTickDepth == 0) Compact();
}

// Takes over the coroutine frame in every case and destroys it if the routine cannot start,
// returning 0. Otherwise the body runs up to its first wait before this returns, so the routine
// behind the id may already have ended.
uint64_t Scheduler::StartRoutine(Script* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h || !owner) {
        if (h) h.destroy();
        return 0;
    }
    if (!owner->GetGameObject() || !owner->GetGameObject()->ActiveInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->GetName() +
                        "' is inactive!");
        h.destroy();
        return 0;
    }
    uint64_t id = mNextRoutineId++;
    mRoutines.push_back({id, Ref<Script>(owner), owner, h, 0, false, false});
    Resume(mRoutines.size() - 1);
    return id;
}

Scheduler::RoutineEntry* Scheduler::FindRoutine(uint64_t id) {
    for (auto& e : mRoutines)
        if (e.id == id) return &e;
    return nullptr;
}

// Stops one routine of the owner, or all of them when id is null. An id that belongs to another
// owner matches nothing.
void Scheduler::StopMatching(const Script* owner, const uint64_t* id) {
    for (auto& e : mRoutines) {
        if (e.ownerKey != owner || e.stopped || (id && e.id != *id)) continue;
        e.stopped = true;
        mNeedsCompact = true;
        // A routine stopped from inside itself is freed when it suspends.
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (mTickDepth == 0) Compact();
}

void Scheduler::StopRoutine(const Script* owner, uint64_t id) { StopMatching(owner, &id); }
void Scheduler::StopAllRoutines(const Script* owner) { StopMatching(owner, nullptr); }

size_t Scheduler::RoutineCount() const {
    return static_cast<size_t>(std::count_if(mRoutines.begin(), mRoutines.end(), [](auto& e) { return !e.stopped; }));
}

// The two special phases are answered first, without the frame check: a routine that awaits the
// end of frame during Update resumes in that same frame, and a fixed-step wait can end several
// times a frame. The other waits are polled only in the NextFrame tick.
bool Scheduler::IsWaitOver(const RoutineEntry& e, WaitKind phase) const {
    const Routine::promise_type& p = e.handle.promise();
    switch (p.wait) {
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
        case WaitKind::FixedUpdate: return phase == WaitKind::FixedUpdate;
        default: break;
    }
    if (phase != WaitKind::NextFrame) return false;
    // Waits set in this frame are first checked in the next one.
    if (p.setFrame >= Time::FrameCount()) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::TimeAsDouble() + kTimeEpsilon >= p.until;
        case WaitKind::SecondsRealtime: return Time::RealtimeAsDouble() + kTimeEpsilon >= p.until;
        case WaitKind::Until: return !p.condition || p.condition();
        case WaitKind::Operation: return !p.operation || p.operation->IsDone();
        // A child counts as over when it finished, failed or was stopped, or when Compact has
        // already erased its entry. The child's entry comes after the parent's, so a child ending
        // in frame 10's tick lets the parent go on in frame 11.
        case WaitKind::Child: {
            for (auto& c : mRoutines)
                if (c.id == e.waitingChild) return c.stopped;
            return true;
        }
        default: return false;
    }
}

// Runs the routine to its next wait or its end, then settles what it left behind: an error, a
// finished frame or a child to start.
void Scheduler::Resume(size_t index) {
    const uint64_t id = mRoutines[index].id;
    Routine::Handle h = mRoutines[index].handle;
    mRoutines[index].running = true;
    // The raised depth holds Compact off while the body starts or stops routines.
    ++mTickDepth;
    h.resume();
    --mTickDepth;
    // Looked up again by id, since routines started by the body may have made the list move its
    // entries.
    RoutineEntry* e = FindRoutine(id);
    e->running = false;
    auto& p = h.promise();
    // An error ends this routine alone; it is logged and does not reach the frame loop.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Routine stopped by an error: ") + ex.what());
        } catch (...) {
            Debug::LogError("Routine stopped by an error");
        }
        e->stopped = true;
    }
    if (e->stopped || h.done()) {
        // Stopped while running, finished, or failed: its frame goes now.
        e->stopped = true;
        e->handle = {};
        h.destroy();
        mNeedsCompact = true;
        if (mTickDepth == 0) Compact();
        return;
    }
    if (p.wait == WaitKind::Child) {
        // Taken out of the promise, so that the child's frame has one owner: its own entry, or the
        // destroy call below.
        Routine::Handle child = std::exchange(p.child, {});
        Script* owner = e->owner.Get();
        e->waitingChild = 0;
        if (child && owner) {
            uint64_t childId = mNextRoutineId++;
            e->waitingChild = childId;
            mRoutines.push_back({childId, Ref<Script>(owner), owner, child, 0, false, false});
            // The child runs to its first wait at once, in the same frame. The push_back above may
            // have moved the entries, so e must not be used from here on.
            Resume(mRoutines.size() - 1);
        } else if (child) {
            child.destroy();
        }
    }
}

void Scheduler::TickRoutines(WaitKind phase) {
    ++mTickDepth;
    // Routines started during the tick have already run to their first wait and are not visited
    // again in it.
    const size_t n = mRoutines.size();
    for (size_t i = 0; i < n && i < mRoutines.size(); ++i) {
        RoutineEntry& e = mRoutines[i];
        if (e.stopped || e.running || !e.handle) continue;
        // The script is gone, so its routine is destroyed without being resumed; the destructors
        // of its locals still run.
        if (!e.owner.Get()) {
            e.stopped = true;
            e.handle.destroy();
            e.handle = {};
            mNeedsCompact = true;
            continue;
        }
        if (IsWaitOver(e, phase)) Resume(i);
    }
    --mTickDepth;
    if (mTickDepth == 0) Compact();
}

void Scheduler::Compact() {
    if (!mNeedsCompact) return;
    mInvokes.erase(std::remove_if(mInvokes.begin(), mInvokes.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   mInvokes.end());
    // A routine that is still running keeps its entry, because Resume looks it up once the body
    // suspends.
    mRoutines.erase(std::remove_if(mRoutines.begin(), mRoutines.end(),
                                   [](const RoutineEntry& e) { return e.stopped && !e.running; }),
                    mRoutines.end());
    mNeedsCompact = false;
}

// The id counter runs on, so an id from before the clear does not match a routine started later.
void Scheduler::Clear() {
    for (auto& e : mRoutines)
        if (e.handle && !e.running) e.handle.destroy();
    mRoutines.clear();
    mInvokes.clear();
    mNeedsCompact = false;
}

}  // namespace engine
