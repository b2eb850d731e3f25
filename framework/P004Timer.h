#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// A reusable one-shot delay: started with a delay and a callback, it counts
// scaled frame time while its object is active and calls the callback once
// when the delay has passed, then stops. The timer is stopped after the
// callback returns, so a StartToTick on the same timer from inside the
// callback is undone; restart it later instead. With the delay passed but no
// callback set, it keeps running and calls nothing.
class P004Timer : public engine::Script {
    ENGINE_TYPE(P004Timer, engine::Script)
public:
    using OnTimeUpEvent = std::function<void()>;

    P004Timer() = default;

    // Restarts `timer` (ignored when null or destroyed): the count starts at
    // 0, the delay and the callback are replaced, and it runs.
    static void StartToTick(engine::Ref<P004Timer> timer, OnTimeUpEvent timeUpCallBack, float delayTime);

    void Update() override;

    // How long to wait, in seconds.
    float delayTime = 0.0f;
    // Seconds counted since the start.
    float durationTime = 0.0f;
    // Whether the timer is running.
    bool IsStart = false;
    // Called when the delay has passed.
    OnTimeUpEvent OnTimeUp;
};

}  // namespace NORVA
