/*
 * Passes two animation events on, one as a sound effect and one as a notice to onCountdownFinish
 * subscribers; both methods are reflected so they can be called by name.
 */
#include "minigames/race/CountdownAnimationReceiver.h"

#include "framework/Common.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(CountdownAnimationReceiver)

void CountdownAnimationReceiver::Reflect(engine::TypeBuilder<CountdownAnimationReceiver>& b) {
    b.Method("PlaySound", &CountdownAnimationReceiver::PlaySound);
    b.Method("OnFinish", &CountdownAnimationReceiver::OnFinish);
}

void CountdownAnimationReceiver::PlaySound() { Common::PlaySoundEffect(kCountSound); }

void CountdownAnimationReceiver::OnFinish() { onCountdownFinish.Invoke(); }

}  // namespace NORVA
