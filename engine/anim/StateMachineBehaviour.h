#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

// Code attached to an animator state by the controller data (by type name):
// told when the state is entered, on each frame it plays, and when it is left.
class StateMachineBehaviour {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator* /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator* /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    virtual void OnStateExit(Animator* /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}

    // Makes a behaviour type known by name (replacing an earlier factory).
    static void Register(const std::string& typeName, Factory factory);
    template <typename T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
    // A new behaviour of that type name, or null when it is not known.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& typeName);
};

}  // namespace engine
