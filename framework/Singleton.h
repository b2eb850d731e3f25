#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"

namespace NORVA {

// The scene object that holds the application component (kept across scene
// loads), or null before the application object exists. Defined with
// QDApplication.
engine::GameObject* ApplicationSceneObject();

// A plain object made by T's default constructor on the first use of
// Instance(); it lives for the whole process (never freed, so nothing runs at
// exit in an unknown order). Instance() is never null. T may keep its
// constructor private and befriend Singleton<T>.
template <typename T>
class Singleton {
public:
    static T* Instance() {
        static T* s_instance = new T();
        return s_instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

// A component added, on the first read of Instance(), to the application
// object's own scene object. Read again after that object or the component
// was destroyed, a new one is added. Null (with an error) while no
// application object exists.
//   class Foo : public MonoSingleton<Foo> { ENGINE_TYPE(Foo, MonoSingleton<Foo>) ... };
template <typename T>
class MonoSingleton : public engine::Script {
public:
    static T* Instance() {
        if (T* live = s_instance.Get()) return live;
        engine::GameObject* host = ApplicationSceneObject();
        if (!host) {
            engine::Debug::LogError("MonoSingleton: the application object does not exist yet");
            return nullptr;
        }
        T* added = host->AddComponent<T>();
        s_instance = added;
        return s_instance.Get();
    }

protected:
    MonoSingleton() = default;

private:
    static inline engine::Ref<T> s_instance;
};

// A component placed in a scene. While none is cached, each read of
// Instance() looks for the first active T in the loaded scenes; with none,
// "No Instance" is logged as an error and null returned (the next read tries
// again). A destroyed instance counts as missing.
template <typename T>
class PrefabSingleton : public engine::Script {
public:
    static T* Instance() {
        if (T* live = s_instance.Get()) return live;
        T* found = engine::GameObject::FindObjectOfType<T>();
        if (!found) {
            engine::Debug::LogError("No Instance");
            return nullptr;
        }
        s_instance = found;
        return found;
    }

protected:
    PrefabSingleton() = default;

private:
    static inline engine::Ref<T> s_instance;
};

// A component on a new object of its own, made on the first read of
// Instance() and again after that object was destroyed.
template <typename T>
class CustomSingleton : public engine::Script {
public:
    static T* Instance() {
        if (T* live = s_instance.Get()) return live;
        engine::GameObject* go = engine::GameObject::Create();
        T* added = go->AddComponent<T>();
        s_instance = added;
        return s_instance.Get();
    }

protected:
    CustomSingleton() = default;

private:
    static inline engine::Ref<T> s_instance;
};

}  // namespace NORVA
