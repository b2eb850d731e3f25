#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class Transform;
}

namespace NORVA {

// The framework's application object: the one component that the first scene
// of a game holds (through a subclass of the game's own). On creation it
// refuses a second instance, fixes the frame rate, creates the persistent
// service holder "_NVLibraryHost_" that the native host addresses (with the
// native reply receiver and, by setting, the sound player), starts the tween
// engine and survives every scene load. The engine's moments and the native
// host's life-cycle messages become the virtual steps below.
//
// A second instance is refused in SuperOnAwake with a std::runtime_error
// carrying kSecondInstanceMessage. Awake catches it (an exception must not
// cross the engine's component creation or the scene loader), logs its text
// as an error and switches the refused component off, so that it never
// starts the game a second time; the first instance and the holder stay as
// they were.
class QDApplication : public engine::Script {
    ENGINE_TYPE(QDApplication, engine::Script)
public:
    enum class MoreGameEvent { Show = 0, Close = 1, Selected = 2 };

    static inline const std::string kSecondInstanceMessage =
        "NVLibrary: There can be only one instance for QDApplication.";
    static inline const std::string kLibraryHostName = "_NVLibraryHost_";

    QDApplication() = default;

    // The live instance, or null.
    static QDApplication* AppInstance();
    // The transform of the service holder, or null before it exists.
    static engine::Transform* LibraryGameObject();
    // True creates the sound player's audio listener, false removes it; the
    // sound player itself stays.
    static void SetSound2dEnabled(bool enable);

    // Component settings (set before the component wakes).
    bool mSound2dEnabled = true;  // add the sound player to the holder
    bool mSoundListener = true;   // keep the sound player's audio listener

    // Whether this instance was refused as a second one.
    bool IsRefused() const { return mRefused; }

    // Chaining points of the base behaviour.
    virtual void SuperOnAwake();
    virtual void SuperOnStart();
    virtual void SuperLateUpdate() {}
    // Application hooks for the game's subclass.
    virtual void OnApplicationStart() {}
    virtual void OnApplicationWillEnterForeground() {}
    virtual void OnApplicationDidEnterBackground() {}
    virtual void OnMoreGameEvent(MoreGameEvent /*e*/) {}

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    static inline engine::Ref<QDApplication> s_instance;
    static inline engine::Ref<engine::Transform> s_libraryGameObject;
    bool mRefused = false;
};

}  // namespace NORVA
