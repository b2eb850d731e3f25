/*
 * Turns click-list entries into calls, from data or from code. FromJson stores what an entry names
 * without looking up paths; the first run finds the component through ResolveTarget and keeps it
 * in the entry for later runs. EventDelegate::Execute resolves in the list itself, then calls each
 * entry of a copy, where a callback takes precedence over a named method.
 */
#include "engine/ui/EventDelegate.h"

#include <algorithm>

#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"

namespace engine {

// A component that still exists is returned at once. Otherwise the search starts again from the
// object reference, then from the path, so an entry given by path can find a new object after its
// old target was destroyed.
Component* ClickDelegate::ResolveTarget() {
    if (Component* c = target.Get()) return c;
    if (method.empty()) return nullptr;
    GameObject* go = targetObject.Get();
    if (!go && !targetPath.empty()) go = GameObject::Find(targetPath);
    if (!go) return nullptr;
    Component* found = nullptr;
    if (!componentType.empty()) {
        // The method is not checked here; a component without it is reported by Execute when
        // CallMethod fails.
        found = go->GetComponentByTypeName(componentType);
    } else {
        for (Component* c : go->GetAllComponents())
            if (c->HasMethod(method)) {
                found = c;
                break;
            }
    }
    if (found) target = found;
    return found;
}

bool ClickDelegate::IsValid() const {
    if (callback) return true;
    if (method.empty()) return false;
    // A path counts as valid without a lookup, so a valid entry can still fail when it runs.
    return target.Get() || targetObject.Get() || !targetPath.empty();
}

bool ClickDelegate::Execute() {
    if (callback) {
        callback();
        return true;
    }
    Component* c = ResolveTarget();
    if (!c) {
        // A warning needs a method and some named target; an entry with neither returns false
        // silently.
        if (!method.empty() && (target.RawGen() != 0 || targetObject.RawGen() != 0 || !targetPath.empty()))
            Debug::LogWarning("EventDelegate: the target of '" + method + "' is missing");
        return false;
    }
    if (!c->CallMethod(method)) {
        Debug::LogWarning("EventDelegate: " + c->GetTypeInfo().name + " on '" + c->GetName() + "' has no method '" +
                          method + "'");
        return false;
    }
    return true;
}

void EventDelegate::Add(List& list, Component* target, const std::string& method) {
    if (!target || method.empty()) return;
    // Callbacks are never compared, since std::function has no equality between two functions. A
    // data entry matches once its component has been resolved.
    for (const auto& d : list)
        if (!d.callback && d.target.Get() == target && d.method == method) return;
    ClickDelegate d;
    d.target = target;
    d.method = method;
    list.push_back(std::move(d));
}

void EventDelegate::Add(List& list, std::function<void()> callback) {
    if (!callback) return;
    ClickDelegate d;
    d.callback = std::move(callback);
    list.push_back(std::move(d));
}

void EventDelegate::Set(List& list, Component* target, const std::string& method) {
    // The list is cleared first, so a null target or an empty method leaves it empty.
    list.clear();
    Add(list, target, method);
}

bool EventDelegate::Remove(List& list, Component* target, const std::string& method) {
    const size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ClickDelegate& d) {
                                  return !d.callback && d.target.Get() == target && d.method == method;
                              }),
               list.end());
    return list.size() != before;
}

void EventDelegate::Execute(List& list) {
    if (list.empty()) return;
    // Resolving in the copy would lose the found component with it, and each run would repeat the
    // lookup.
    for (auto& d : list)
        if (!d.callback) d.ResolveTarget();
    List copy = list;
    for (auto& d : copy) d.Execute();
}

bool EventDelegate::IsValid(const List& list) {
    return std::any_of(list.begin(), list.end(), [](const ClickDelegate& d) { return d.IsValid(); });
}

EventDelegate::List EventDelegate::FromJson(const nlohmann::json& j) {
    List out;
    const nlohmann::json* items = &j;
    // Declared outside the branch because items may point to it for the whole loop.
    nlohmann::json wrapped;
    if (j.is_object()) {
        wrapped = nlohmann::json::array({j});
        items = &wrapped;
    }
    // Anything but an object or an array, null included, gives an empty list.
    if (!items->is_array()) return out;
    for (const auto& e : *items) {
        if (!e.is_object()) continue;
        ClickDelegate d;
        if (auto m = e.find("method"); m != e.end() && m->is_string()) d.method = m->get<std::string>();
        if (auto c = e.find("component"); c != e.end() && c->is_string()) d.componentType = c->get<std::string>();
        if (auto t = e.find("target"); t != e.end()) {
            if (t->is_string()) {
                d.targetPath = t->get<std::string>();
            } else if (Object* o = sceneref::Decode(*t)) {
                // A reference to a component fixes the target now; one to a game object leaves the
                // choice of component to ResolveTarget.
                if (auto* comp = dynamic_cast<Component*>(o)) d.target = comp;
                else if (auto* go = dynamic_cast<GameObject*>(o)) d.targetObject = go;
            }
        }
        if (d.method.empty()) {
            Debug::LogWarning("EventDelegate: an entry without a method is skipped");
            continue;
        }
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace engine
