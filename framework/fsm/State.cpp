/*
 * Raises a state's events and counts its updates, restarting the count on entry.
 */
#include "framework/fsm/State.h"

namespace NORVA {

void State::OnNotifyUpdate() {
    ++LoopTimes;
    OnUpdate.Invoke(this);
}

void State::OnNotifyEnter() {
    LoopTimes = 0;
    OnEnter.Invoke(this);
}

void State::OnNotifyExit() { OnExit.Invoke(this); }

}  // namespace NORVA
