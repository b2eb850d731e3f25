/*
 * Answers for a component through its game object: name, tag, transform and messages are passed on
 * by mGameObject, with a fallback or no action while that is null. Calls by name go through the
 * type's method table, and a change of the enabled switch is reported to World.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Debug.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(Component)
ENGINE_IMPLEMENT_TYPE(Behaviour)

// A copy keeps the enabled switch.
void Behaviour::Reflect(TypeBuilder<Behaviour>& b) { b.Copy(&Behaviour::mEnabled); }

Component::~Component() = default;

Transform* Component::GetTransform() const { return mGameObject ? mGameObject->GetTransform() : nullptr; }

const std::string& Component::GetName() const { return mGameObject ? mGameObject->GetName() : Object::GetName(); }

void Component::SetName(const std::string& name) {
    if (mGameObject) mGameObject->SetName(name);
}

const std::string& Component::GetTag() const {
    // Static because a reference to it is returned.
    static const std::string untagged = "Untagged";
    return mGameObject ? mGameObject->GetTag() : untagged;
}

bool Component::CompareTag(const std::string& tag) const { return GetTag() == tag; }

// The lookup uses the type info of the object's own class. An unlisted name returns false without
// a warning.
bool Component::CallMethod(std::string_view method, const Variant& arg) {
    const MethodEntry* m = GetTypeInfo().FindMethod(method);
    if (!m) return false;
    m->call(this, arg);
    return true;
}

bool Component::HasMethod(std::string_view method) const { return GetTypeInfo().FindMethod(method) != nullptr; }

void Component::SendMessage(std::string_view method, const Variant& arg, SendMessageOptions opt) {
    if (mGameObject) mGameObject->SendMessage(method, arg, opt);
}

void Component::BroadcastMessage(std::string_view method, const Variant& arg, SendMessageOptions opt) {
    if (mGameObject) mGameObject->BroadcastMessage(method, arg, opt);
}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again must not reach World, which hears of real changes only, after
    // mEnabled holds the new value.
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    World::Get().OnBehaviourEnabledChanged(this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return mEnabled && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

}  // namespace engine
