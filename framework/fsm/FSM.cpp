/*
 * Moves a machine between named states and passes frames on to the current one. SetNextState
 * normally just records a name, and the next Update looks it up, exits the old state and enters
 * the new one; a request for None instead exits the current state at once. The call that makes a
 * switch sends no update, so the new state first ticks in the following call.
 */
#include "framework/fsm/FSM.h"

#include "engine/runtime/Debug.h"

namespace NORVA {
namespace {
const std::string kNone = "None";

template <typename Map, typename V>
V Lookup(const Map& map, const std::string& name, const V& fallback) {
    // Uses find rather than operator[], so reading an unknown name adds no entry to the table.
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

FSM::StatePtr FSM::Add(const std::string& name, StatePtr state) {
    if (!state) return nullptr;
    if (mStates.count(name)) {
        engine::Debug::LogError("FSM: a state named '" + name + "' is already registered");
        return nullptr;
    }
    // Written only after the duplicate check, so a refused state keeps its own name and machine.
    state->Name = name;
    state->Performer = this;
    mStates.emplace(name, state);
    return state;
}

FSM::StatePtr FSM::Add(const std::string& name, Callback onEnter, Callback onUpdate, Callback onExit) {
    auto state = std::make_shared<State>();
    if (onEnter) state->OnEnter.Add(std::move(onEnter));
    if (onUpdate) state->OnUpdate.Add(std::move(onUpdate));
    if (onExit) state->OnExit.Add(std::move(onExit));
    return Add(name, std::move(state));
}

// A pending name that survives this is looked up among the states registered by the next Update.
void FSM::Clear() {
    mCurState.reset();
    mStates.clear();
}

void FSM::SetNextState(const std::string& value) {
    if (mStateLocked) return;
    // Asking for the current state cancels a pending switch: in A with B pending, a request for A
    // stays in A without exit or enter.
    if (mCurState && mCurState->Name == value) {
        mNextState = kNone;
        return;
    }
    mNextState = value;
    if (value == kNone && mCurState) {
        // Held here: a listener may Clear the machine while the state exits.
        StatePtr leaving = std::move(mCurState);
        leaving->OnNotifyExit();
    }
}

void FSM::Update(float deltaTime) {
    if (mNextState != kNone) {
        auto it = mStates.find(mNextState);
        if (it == mStates.end()) {
            // A request for an unregistered state (or one dropped by Clear)
            // would otherwise be retried every frame.
            engine::Debug::LogError("FSM: no state named '" + mNextState + "'; the request is dropped");
            mNextState = kNone;
            return;
        }
        StatePtr target = it->second;
        target->LastState = mCurState ? mCurState->Name : kNone;
        target->TickTime = 0.0f;
        if (StatePtr leaving = mCurState) leaving->OnNotifyExit();
        // Cleared after the exit and before the enter, so a name requested by an exit handler is
        // overwritten here, while one requested by an enter handler waits for the next Update.
        mNextState = kNone;
        mCurState = target;
        target->OnNotifyEnter();
        return;
    }
    if (StatePtr cur = mCurState) {
        // Time is added before the handler runs: with a deltaTime of 0.02, the first update after
        // entry sees 0.02.
        cur->TickTime += deltaTime;
        cur->OnNotifyUpdate();
    }
}

float FSM::GetFloatParam(const std::string& n, float d) const { return Lookup(mFloatParams, n, d); }
int64_t FSM::GetLongParam(const std::string& n, int64_t d) const { return Lookup(mLongParams, n, d); }
int FSM::GetIntParam(const std::string& n, int d) const { return Lookup(mIntParams, n, d); }
bool FSM::GetBoolParam(const std::string& n, bool d) const { return Lookup(mBoolParams, n, d); }
std::string FSM::GetStringParam(const std::string& n, const std::string& d) const {
    return Lookup(mStringParams, n, d);
}
engine::Vector3 FSM::GetVec3Param(const std::string& n, const engine::Vector3& d) const {
    return Lookup(mVec3Params, n, d);
}
engine::Vector3 FSM::GetVec3Param(const std::string& n) const { return GetVec3Param(n, engine::Vector3{}); }

engine::GameObject* FSM::SetGameObjParam(const std::string& n, engine::GameObject* go) {
    mGameObjectParams[n] = engine::Ref<engine::GameObject>(go);
    return go;
}
engine::GameObject* FSM::GetGameObjParam(const std::string& n, engine::GameObject* d) const {
    auto it = mGameObjectParams.find(n);
    if (it == mGameObjectParams.end()) return d;
    engine::GameObject* go = it->second.Get();
    return go ? go : d;
}
engine::GameObject* FSM::GetGameObjParam(const std::string& n) const { return GetGameObjParam(n, nullptr); }

}  // namespace NORVA
