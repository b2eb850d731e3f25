#pragma once
#include <new>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Something attached to a game object. Components get the engine's creation,
// enable, disable and destroy moments; behaviours add the enabled switch and
// scripts the per-frame moments.
class Component : public Object {
    ENGINE_TYPE(Component, Object)
public:
    Component() = default;
    // Instantiate copies a component through its type's declared members,
    // never through a copy constructor.
    Component(const Component&) = delete;
    ~Component() override;
    // Components come from the block pool: scenes make and drop many.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Deallocate(p, size); }
    // A type aligned beyond the heap's default takes its block from the heap.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

    GameObject* GetGameObject() const { return mGameObject; }
    Transform* GetTransform() const;
    const std::string& GetName() const override;
    void SetName(const std::string& name) override;
    const std::string& GetTag() const;
    bool CompareTag(const std::string& tag) const;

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

    // Calls the method of that name on this component if its type lists it.
    // Returns whether a method was found.
    bool CallMethod(std::string_view method, const Variant& arg = {});
    bool HasMethod(std::string_view method) const;

    void SendMessage(std::string_view method, const Variant& arg = {},
                     SendMessageOptions opt = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, const Variant& arg = {},
                          SendMessageOptions opt = SendMessageOptions::RequireReceiver);

    bool IsAwake() const { return mAwoken; }

protected:
    // Engine moments. Awake runs once when the object is first active in the
    // hierarchy; OnEnable/OnDisable follow activation and the enabled switch;
    // OnDestroy runs once on the way out for components that woke.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Whether the enable/disable moments apply (behaviours: their switch).
    virtual bool IsEnabledForLifecycle() const { return true; }

private:
    friend class World;
    friend class GameObject;
    GameObject* mGameObject = nullptr;
    bool mAwoken = false;
    bool mEnableCalled = false;  // between OnEnable and OnDisable
    bool mDestroyCalled = false;
};

// A component with an enabled switch.
class Behaviour : public Component {
    ENGINE_TYPE(Behaviour, Component)
public:
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

protected:
    bool IsEnabledForLifecycle() const override { return mEnabled; }

private:
    bool mEnabled = true;
};

}  // namespace engine
