#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/fsm/State.h"

namespace NORVA {

// A finite state machine whose states are found by name. The owner calls
// Update once a frame; a request (NextState) is carried out by the next
// Update, one transition per call. "None" as the pending name means nothing
// is pending; requesting it leaves the current state at once. Seven
// parameter tables serve the state handlers as a shared blackboard.
class FSM {
public:
    using StatePtr = std::shared_ptr<State>;
    using Callback = std::function<void(State*)>;

    FSM() = default;
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    // Registers `state` under `name` (setting its Name and Performer) and
    // returns it. A name already registered is refused with an error and
    // null; the registered state stays.
    StatePtr Add(const std::string& name, StatePtr state);
    // A new state with the given callbacks (each may be empty).
    StatePtr Add(const std::string& name, Callback onEnter, Callback onUpdate, Callback onExit);
    // Forgets the current state (no exit) and every state; the parameters and
    // the pending name stay.
    void Clear();

    State* CurState() const { return mCurState.get(); }
    const std::string& NextState() const { return mNextState; }
    // Requests a transition (ignored while StateLocked).
    void SetNextState(const std::string& value);
    bool StateLocked() const { return mStateLocked; }
    void SetStateLocked(bool locked) { mStateLocked = locked; }

    void Update(float deltaTime);

    float SetFloatParam(const std::string& paramName, float v) { return mFloatParams[paramName] = v; }
    float GetFloatParam(const std::string& paramName, float defaultfloat) const;
    int64_t SetLongParam(const std::string& paramName, int64_t v) { return mLongParams[paramName] = v; }
    int64_t GetLongParam(const std::string& paramName, int64_t defaultLong) const;
    int SetIntParam(const std::string& paramName, int v) { return mIntParams[paramName] = v; }
    int GetIntParam(const std::string& paramName, int defaultInt) const;
    bool SetBoolParam(const std::string& paramName, bool v) { return mBoolParams[paramName] = v; }
    bool GetBoolParam(const std::string& paramName, bool defaultBool) const;
    std::string SetStringParam(const std::string& paramName, const std::string& v) {
        return mStringParams[paramName] = v;
    }
    std::string GetStringParam(const std::string& paramName, const std::string& defaultString) const;
    engine::Vector3 SetVec3Param(const std::string& paramName, const engine::Vector3& v) {
        return mVec3Params[paramName] = v;
    }
    engine::Vector3 GetVec3Param(const std::string& paramName, const engine::Vector3& defaultVec3) const;
    engine::Vector3 GetVec3Param(const std::string& paramName) const;
    engine::GameObject* SetGameObjParam(const std::string& paramName, engine::GameObject* go);
    // The stored object, or the default when none is stored or it was destroyed.
    engine::GameObject* GetGameObjParam(const std::string& paramName, engine::GameObject* defaultObj) const;
    engine::GameObject* GetGameObjParam(const std::string& paramName) const;

private:
    std::unordered_map<std::string, StatePtr> mStates;
    std::unordered_map<std::string, int> mIntParams;
    std::unordered_map<std::string, float> mFloatParams;
    std::unordered_map<std::string, int64_t> mLongParams;
    std::unordered_map<std::string, bool> mBoolParams;
    std::unordered_map<std::string, std::string> mStringParams;
    std::unordered_map<std::string, engine::Vector3> mVec3Params;
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> mGameObjectParams;
    StatePtr mCurState;
    std::string mNextState = "None";
    bool mStateLocked = false;
};

}  // namespace NORVA
