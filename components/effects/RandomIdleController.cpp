/*
 * Counts up while enabled and switches itself off before playing the sound and raising the event,
 * so a listener can start the next round through SetIsEnable.
 */
#include "components/effects/RandomIdleController.h"

#include "engine/runtime/Time.h"
#include "framework/Common.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RandomIdleController)

void RandomIdleController::Reflect(engine::TypeBuilder<RandomIdleController>& b) {
    b.Field("intervalTime", &RandomIdleController::intervalTime);
    b.Field("soundKey", &RandomIdleController::soundKey);
    b.Method("SetIsEnable", &RandomIdleController::SetIsEnable);
}

void RandomIdleController::SetIsEnable(bool value) {
    currentTime = 0.0f;
    isRun = value;
}

void RandomIdleController::Update() {
    if (!isRun) return;
    if (currentTime >= intervalTime) {
        currentTime = 0.0f;
        isRun = false;
        // The sound call or a listener may destroy this component, so the reference is checked
        // after each before members are touched again.
        engine::Ref<RandomIdleController> self(this);
        Common::PlaySoundEffect(soundKey);
        if (!self.Get()) return;
        OnTrigger.Invoke();
        if (!self.Get()) return;
    }
    currentTime += engine::Time::FixedDeltaTime();
}

}  // namespace NORVA
