#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// One entry of a click (or change) list: a method called by name on a
// component, or a callback set in code.
//
// From data an entry names its target with a scene reference
// {"target": {"ref": "Page", "component": "PMain"}, "method": "OnClickPlay"},
// or with an object path {"target": "Page", "component": "PMain", ...} that is
// looked up when the entry first runs. Without a component type, the first
// component of the target object that lists the method is called.
struct ClickDelegate {
    Ref<Component> target;
    std::string method;
    std::function<void()> callback;

    // Unresolved target from data.
    Ref<GameObject> targetObject;
    std::string targetPath;
    std::string componentType;

    // Whether the entry can run (a callback, or a target that still exists or
    // can still be looked up, with a method name).
    bool IsValid() const;
    // Runs it; false when the target is gone or lacks the method (logged).
    bool Execute();
    // The component the entry calls, resolving a data target on first use.
    Component* ResolveTarget();
};

// Helpers over lists of ClickDelegate, as buttons and progress bars keep them.
class EventDelegate {
public:
    using List = std::vector<ClickDelegate>;

    // Appends a call of `method` on `target` unless the same one is listed.
    static void Add(List& list, Component* target, const std::string& method);
    static void Add(List& list, std::function<void()> callback);
    // Replaces the whole list with one call.
    static void Set(List& list, Component* target, const std::string& method);
    // Removes the calls of `method` on `target`; returns whether one was there.
    static bool Remove(List& list, Component* target, const std::string& method);
    // Runs every entry in order. Data targets are resolved in the list; the
    // calls run on a copy, so entries may change the list or destroy its
    // owner while it runs.
    static void Execute(List& list);
    // Whether any entry can run.
    static bool IsValid(const List& list);
    // Reads the data form: an array of entries (see ClickDelegate).
    static List FromJson(const nlohmann::json& j);
};

}  // namespace engine
