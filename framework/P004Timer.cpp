/*
 * Counts frame time towards a delay in Update and then runs the stored callback, with StartToTick
 * resetting the fields for a fresh run.
 */
#include "framework/P004Timer.h"

#include "engine/runtime/Time.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P004Timer)

void P004Timer::Reflect(engine::TypeBuilder<P004Timer>& b) {
    b.Field("delayTime", &P004Timer::delayTime);
    b.Field("durationTime", &P004Timer::durationTime);
    b.Field("IsStart", &P004Timer::IsStart);
}

void P004Timer::StartToTick(engine::Ref<P004Timer> timer, OnTimeUpEvent timeUpCallBack, float delayTime) {
    P004Timer* t = timer.Get();
    if (!t) return;
    t->durationTime = 0.0f;
    t->delayTime = delayTime;
    t->OnTimeUp = std::move(timeUpCallBack);
    t->IsStart = true;
}

void P004Timer::Update() {
    if (!IsStart) return;
    durationTime += engine::Time::DeltaTime();
    if (durationTime >= delayTime && OnTimeUp) {
        // A copy runs: the callback may replace OnTimeUp (or destroy this
        // component) while it runs.
        OnTimeUpEvent callback = OnTimeUp;
        engine::Ref<P004Timer> self(this);
        callback();
        // The handle stops yielding this object once the callback has destroyed it, and writing
        // IsStart would then touch freed memory.
        if (self.Get() != this) return;
        IsStart = false;
    }
}

}  // namespace NORVA
