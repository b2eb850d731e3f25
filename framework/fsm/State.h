#pragma once
#include <string>

#include "engine/core/Event.h"

namespace NORVA {

class FSM;
class State;

// The enter, update and exit notifications of a state.
using EventState = engine::Event<void(State*)>;

// One named state of an FSM: three notifications and the counters of its
// current stay. Subclasses may override the notify steps.
class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    EventState OnUpdate;
    EventState OnEnter;
    EventState OnExit;

    // Set when the state is added to a machine.
    std::string Name = "None";
    // The state that was current when this one was last entered ("None" from no state).
    std::string LastState = "None";
    // Seconds since the state was entered.
    float TickTime = 0.0f;
    // Update notifications since the state was entered.
    int LoopTimes = 0;
    // The owning machine (not owned).
    FSM* Performer = nullptr;

    virtual void OnNotifyUpdate();
    virtual void OnNotifyEnter();
    virtual void OnNotifyExit();
};

}  // namespace NORVA
