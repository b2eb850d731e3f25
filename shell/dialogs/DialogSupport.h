#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "framework/QDUtils.h"

namespace NORVA {

// Shared steps of the game's dialogs.
class DialogSupport {
public:
    static constexpr const char* kUIRootName = "UI Root";

    // The name of the button whose click list is running, or empty.
    static std::string CurrentButtonName();

    // An instance of the dialog template under "UI Root" (at the scene root,
    // with an error, when there is none) and its dialog component T; null
    // (with an error) when the template is missing or lacks a T, in which
    // case nothing is left behind.
    template <typename T>
    static T* InstantiateUnderUIRoot(const std::string& path) {
        engine::GameObject* go = QDUtils::InstantiatePrefab(path, engine::GameObject::Find(kUIRootName), true);
        if (!go) return nullptr;
        T* dlg = go->GetComponent<T>();
        if (!dlg) {
            engine::Debug::LogError("The dialog template '" + path + "' has no " + T::StaticType().name);
            engine::Object::Destroy(go);
        }
        return dlg;
    }
};

}  // namespace NORVA
