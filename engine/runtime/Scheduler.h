#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Script;
struct MethodEntry;

// Scheduled calls by name and routines of every script, advanced by the frame loop.
class Scheduler {
public:
    static Scheduler& Get();

    void Invoke(Script* owner, std::string_view method, float delay, float rate, bool repeating);
    void CancelInvoke(const Script* owner, const std::string_view* method);
    bool IsInvoking(const Script* owner, const std::string_view* method) const;
    // Runs the calls that are due at the current scaled time.
    void TickInvokes();

    uint64_t StartRoutine(Script* owner, Routine routine);
    void StopRoutine(const Script* owner, uint64_t id);
    void StopAllRoutines(const Script* owner);
    // Resumes the routines whose wait of this kind is over. The update phase
    // (WaitKind::NextFrame) resumes frame, time, condition, operation and child
    // waits; EndOfFrame and FixedUpdate resume their own.
    void TickRoutines(WaitKind phase);
    size_t RoutineCount() const;

    // Drops everything (between tests).
    void Clear();

private:
    struct InvokeEntry {
        Ref<Script> owner;
        const Script* ownerKey;
        const MethodEntry* method;  // found once, in the owner type's table
        double due;
        float rate;
        bool repeating;
        bool cancelled;
    };
    struct RoutineEntry {
        uint64_t id;
        Ref<Script> owner;
        const Script* ownerKey;
        Routine::Handle handle;
        uint64_t waitingChild;  // id of a child routine this one waits for
        bool stopped;
        bool running;
    };
    void StopMatching(const Script* owner, const uint64_t* id);
    void Resume(size_t index);
    bool IsWaitOver(const RoutineEntry& e, WaitKind phase) const;
    void Compact();
    RoutineEntry* FindRoutine(uint64_t id);

    std::vector<InvokeEntry> mInvokes;
    std::vector<RoutineEntry> mRoutines;
    uint64_t mNextRoutineId = 1;
    int mTickDepth = 0;
    bool mNeedsCompact = false;
};

}  // namespace engine
