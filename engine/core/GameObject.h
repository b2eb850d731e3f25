#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform;

// A scene object: a name, an active switch, a layer and tag, a transform and
// components. Game objects are created through Create or Instantiate and are
// owned by the world; code keeps Ref handles, never raw pointers.
class GameObject final : public Object {
    ENGINE_TYPE(GameObject, Object)
public:
    // Objects come from the block pool: scenes make and drop many.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Deallocate(p, size); }
    // Creates an active object in the active scene (under `parent` if given).
    static GameObject* Create(const std::string& name = "New Game Object", Transform* parent = nullptr);
    // Clones an object with its children and components; the clone is active
    // as the original is, named original + "(Clone)", under `parent`.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // The first active object of that name, or an "a/b" path from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    static GameObject* FindWithTag(const std::string& tag);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    ~GameObject() override;

    Transform* GetTransform() const { return mTransform; }

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int GetLayer() const { return mLayer; }
    void SetLayer(int layer);
    const std::string& GetTag() const { return mTag; }
    void SetTag(const std::string& tag) { mTag = tag; }
    bool CompareTag(const std::string& tag) const { return mTag == tag; }

    // The scene this object belongs to (the kept-across-loads set has its own handle).
    int GetSceneHandle() const;
    bool IsKeptAcrossLoads() const;

    template <typename T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<Component*>& GetAllComponents() const { return mComponentView; }

    // Calls the method on every component that lists it (object must be active).
    void SendMessage(std::string_view method, const Variant& arg = {},
                     SendMessageOptions opt = SendMessageOptions::RequireReceiver);
    // The same on this object and every active descendant.
    void BroadcastMessage(std::string_view method, const Variant& arg = {},
                          SendMessageOptions opt = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, const Variant& arg = {},
                            SendMessageOptions opt = SendMessageOptions::RequireReceiver);

private:
    friend class World;
    friend class Transform;
    explicit GameObject(const std::string& name);
    Component* Attach(std::unique_ptr<Component> c);
    static GameObject* CloneTree(const GameObject* src, Transform* parent, const std::string& name);
    bool CallOnComponents(std::string_view method, const Variant& arg);

    Transform* mTransform = nullptr;
    // The components in the order they were added, the transform first; the
    // object owns them (one list, so that an object costs one allocation for it).
    std::vector<Component*> mComponentView;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    int mScene = 0;            // meaningful on root objects
    int32_t mWorldIndex = -1;  // place in the world's object list
};

}  // namespace engine

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

template <typename T>
T* GameObject::AddComponent() {
    (void)T::StaticType();  // a type in use is known by name from then on
    return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (Component* c : mComponentView)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : mComponentView)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < mTransform->GetChildCount(); ++i)
        if (T* t = mTransform->GetChild(i)->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    mTransform->VisitSubtree([&](Transform* tr) {
        GameObject* go = tr->GetGameObject();
        if (!includeInactive && !go->ActiveInHierarchy()) return false;
        for (Component* c : go->mComponentView)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    });
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = mTransform; t; t = t->GetParent())
        if (t->GetGameObject()->ActiveInHierarchy())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Get().ForEachSceneObject([&](GameObject* go) {
        if (!includeInactive && !go->ActiveInHierarchy()) return true;
        for (Component* c : go->mComponentView) {
            if (auto* t = dynamic_cast<T*>(c)) {
                found = t;
                return false;
            }
        }
        return true;
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Get().ForEachSceneObject([&](GameObject* go) {
        if (!includeInactive && !go->ActiveInHierarchy()) return true;
        for (Component* c : go->mComponentView)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    });
    return out;
}

template <typename T>
T* Component::GetComponent() const {
    return mGameObject->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return mGameObject->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool inc) const {
    return mGameObject->GetComponentInChildren<T>(inc);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return mGameObject->GetComponentsInChildren<T>(inc);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return mGameObject->GetComponentInParent<T>();
}

}  // namespace engine
