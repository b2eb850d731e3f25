/*
 * On each activation the button's collider is switched off first and comes back on only when the
 * unlocked count read from the preferences reaches statusId.
 */
#include "home/CheckParentStatus.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "framework/progress/PrefManager.h"
#include "home/levelmanager.h"

namespace NORVA {

using engine::PlayerPrefs;

ENGINE_IMPLEMENT_TYPE(CheckParentStatus)

void CheckParentStatus::Reflect(engine::TypeBuilder<CheckParentStatus>& b) {
    b.Field("statusId", &CheckParentStatus::statusId);
    b.Field("btnCollider", &CheckParentStatus::btnCollider);
    b.Field("value", &CheckParentStatus::value);
}

void CheckParentStatus::OnEnable() {
    value = PlayerPrefs::GetInt(levelmanager::kProgressKey, 0);
    engine::Debug::LogError("value" + std::to_string(value));
    if (value <= 0) value = 1;
    engine::BoxCollider* collider = btnCollider.Get();
    if (collider) collider->SetEnabled(false);
    // The count read above, raised to at least 1, is only the fallback here: with nothing stored,
    // a statusId of 1 passes and 2 does not.
    int unlocked = PlayerPrefs::GetInt(PrefManager::itemProgress, value);
    engine::Debug::LogError("unlock" + std::to_string(unlocked));
    if (unlocked >= statusId && collider) collider->SetEnabled(true);
}

}  // namespace NORVA
