/*
 * Brings up the framework when the application component wakes and passes the later engine moments
 * on to the virtual Super steps. SuperOnAwake claims the static instance before it creates the
 * holder, so a refused second instance leaves the first one's services alone. The static accessors
 * read handles and can return null, which callers have to check.
 */
#include "framework/QDApplication.h"

#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/tween/TweenEngine.h"
#include "framework/native/QDNativeDelegate.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/Singleton.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(QDApplication)

void QDApplication::Reflect(engine::TypeBuilder<QDApplication>& b) {
    b.Field("Sound2dEnabled", &QDApplication::mSound2dEnabled);
    b.Field("SoundListener", &QDApplication::mSoundListener);
}

engine::GameObject* ApplicationSceneObject() {
    QDApplication* app = QDApplication::AppInstance();
    return app ? app->GetGameObject() : nullptr;
}

QDApplication* QDApplication::AppInstance() { return s_instance.Get(); }

engine::Transform* QDApplication::LibraryGameObject() { return s_libraryGameObject.Get(); }

void QDApplication::SetSound2dEnabled(bool enable) {
    if (enable) QDSound2D::CreateAudioListener();
    else QDSound2D::RemoveAudioListener();
}

void QDApplication::Awake() {
    try {
        SuperOnAwake();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        // Only a refusal disables the component; another exception from SuperOnAwake is logged and
        // leaves it enabled.
        if (mRefused) SetEnabled(false);
    }
}

void QDApplication::SuperOnAwake() {
    if (s_instance.Get() && s_instance.Get() != this) {
        // Set before the throw, because the handler in Awake reads it to recognise a refusal.
        mRefused = true;
        throw std::runtime_error(kSecondInstanceMessage);
    }
    engine::Application::SetTargetFrameRate(60);
    s_instance = this;

    engine::GameObject* holder = engine::GameObject::Create(kLibraryHostName);
    s_libraryGameObject = holder->GetTransform();
    engine::Object::DontDestroyOnLoad(holder);

    holder->AddComponent<QDNativeDelegate>();
    if (mSound2dEnabled) {
        holder->AddComponent<QDSound2D>();
        // The listener is removed after the player has been added, which leaves the player in
        // place without it.
        if (!mSoundListener) QDSound2D::RemoveAudioListener();
    }

    // A permanent manager whose name shows the running tween count; no overwrite manager.
    engine::TweenEngine::Main().Init(true);
    engine::TweenEngine::Main().SetAutoOverwrite(false);

    engine::Object::DontDestroyOnLoad(GetGameObject());
}

void QDApplication::Start() { SuperOnStart(); }

void QDApplication::SuperOnStart() { OnApplicationStart(); }

void QDApplication::LateUpdate() {
    // Reacts to the release of the key, and the quit request goes out before the subclass's
    // SuperLateUpdate step.
    if (engine::Input::GetKeyUp(engine::KeyCode::Menu)) QDUtils::CallAction_Void(QDUtils::ACTION_VOID_CONFIRM_QUIT, "");
    SuperLateUpdate();
    QDUtils::LateUpdateAppendWatermark();
}

}  // namespace NORVA
