#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"

namespace PipeGame {

// The base of the pipe game's manager components: the first component of a
// class made becomes its `instance`; a second one logs an error and stays
// unregistered. The instance is held by handle, so it reads as null once the
// component is gone. Derived classes chain to Awake and OnDestroy.
template <typename T>
class SingletonPipe : public engine::Script {
public:
    static inline engine::Ref<T> instance;

    static T* Instance() { return instance.Get(); }
    static bool IsInitialized() { return instance.Get() != nullptr; }

protected:
    void Awake() override { OnCreateInstance(); }
    void OnDestroy() override { OnDestroyInstance(); }

    // The creation step.
    virtual void OnCreateInstance() {
        if (instance.Get()) {
            engine::Debug::LogError("[Singleton] Trying to instantiate a second instance of a singleton class");
            return;
        }
        instance = engine::Ref<T>(static_cast<T*>(this));
    }
    // The destruction step.
    virtual void OnDestroyInstance() {
        if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    }
};

}  // namespace PipeGame
