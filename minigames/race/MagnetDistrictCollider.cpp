/*
 * Sends coins that touch a trigger volume flying to the magnet's own transform for a limited time.
 * Enter and stay contacts go through one shared filter, which drops them while the component is
 * disabled. The frame update counts the time, then switches the component off and reports the end
 * through the callback.
 */
#include "minigames/race/MagnetDistrictCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "minigames/race/RaceCoin.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(MagnetDistrictCollider)

void MagnetDistrictCollider::Reflect(engine::TypeBuilder<MagnetDistrictCollider>& b) {
    b.Field("magnetDuration", &MagnetDistrictCollider::magnetDuration);
    b.Method("SetMagnetEnable", &MagnetDistrictCollider::SetMagnetEnable);
    b.Method("Pause", &MagnetDistrictCollider::Pause);
    b.Method("Resume", &MagnetDistrictCollider::Resume);
}

void MagnetDistrictCollider::SetMagnetEnable(bool enable) {
    SetEnabled(enable);
    // Enabling a magnet that is already on restarts its full duration.
    mPassedTime = 0.0f;
}

void MagnetDistrictCollider::CollectCoin(RaceCoin* raceCoin) {
    if (!raceCoin || raceCoin->HasTarget()) return;
    raceCoin->FlyTo(GetTransform());
}

void MagnetDistrictCollider::Catch(engine::Collider* other) {
    // Contacts arrive while the magnet is off too; they are ignored then.
    if (!IsEnabled() || !other) return;
    engine::GameObject* go = other->GetGameObject();
    // Prefix test: rfind from position 0 can match only at the start, so "Coin12" passes and
    // "GoldCoin" does not.
    if (!go || go->GetName().rfind("Coin", 0) != 0) return;
    CollectCoin(go->GetComponent<RaceCoin>());
}

void MagnetDistrictCollider::OnTriggerEnter(engine::Collider* other) { Catch(other); }
// Stay contacts catch coins that were already inside the volume when the magnet was switched on.
void MagnetDistrictCollider::OnTriggerStay(engine::Collider* other) { Catch(other); }

void MagnetDistrictCollider::Update() {
    if (mIsPaused) return;
    mPassedTime += engine::Time::DeltaTime();
    if (magnetDuration <= mPassedTime) {
        SetEnabled(false);
        mPassedTime = 0.0f;
        onRunnerColliderCallback.Invoke(E_RunnerColliderEvent::eMagnetFinish, std::string());
    }
}

}  // namespace NORVA
