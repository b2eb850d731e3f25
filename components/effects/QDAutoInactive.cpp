/*
 * Cancels the old deactivation before scheduling the next, both on enabling and on a change of
 * delay, so that an earlier timer cannot fire too soon.
 */
#include "components/effects/QDAutoInactive.h"

#include "engine/core/GameObject.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(QDAutoInactive)

void QDAutoInactive::Reflect(engine::TypeBuilder<QDAutoInactive>& b) {
    b.Field("Delay", &QDAutoInactive::Delay);
    b.Method("DoInactive", &QDAutoInactive::DoInactive);
    b.Method("SetDelay", &QDAutoInactive::SetDelay);
}

void QDAutoInactive::OnEnable() {
    CancelInvoke("DoInactive");
    Invoke("DoInactive", Delay);
}

void QDAutoInactive::SetDelay(float delay) {
    CancelInvoke("DoInactive");
    // Stored as well, so that later activations use the new delay.
    Delay = delay;
    Invoke("DoInactive", delay);
}

void QDAutoInactive::DoInactive() { GetGameObject()->SetActive(false); }

}  // namespace NORVA
