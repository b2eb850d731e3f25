/*
 * Forwards a script's delayed calls and routines to the single Scheduler, passing the script
 * itself as their owner, so no timer state is held here. The overloads without a method name pass
 * a null name pointer, and the named ones pass the address of their argument.
 */
#include "engine/core/Script.h"

#include "engine/runtime/Scheduler.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(Script)

Script::~Script() {
    // Scheduler entries are tied to this pointer, so they are dropped before it dangles.
    Scheduler::Get().CancelInvoke(this, nullptr);
    Scheduler::Get().StopAllRoutines(this);
}

void Script::Invoke(std::string_view method, float delay) {
    Scheduler::Get().Invoke(this, method, delay, 0.0f, false);
}
void Script::InvokeRepeating(std::string_view method, float delay, float rate) {
    Scheduler::Get().Invoke(this, method, delay, rate, true);
}
void Script::CancelInvoke() { Scheduler::Get().CancelInvoke(this, nullptr); }
void Script::CancelInvoke(std::string_view method) { Scheduler::Get().CancelInvoke(this, &method); }
bool Script::IsInvoking() const { return Scheduler::Get().IsInvoking(this, nullptr); }
bool Script::IsInvoking(std::string_view method) const { return Scheduler::Get().IsInvoking(this, &method); }

RoutineId Script::StartCoroutine(Routine routine) { return Scheduler::Get().StartRoutine(this, std::move(routine)); }
void Script::StopCoroutine(RoutineId id) { Scheduler::Get().StopRoutine(this, id); }
void Script::StopAllCoroutines() { Scheduler::Get().StopAllRoutines(this); }

}  // namespace engine
