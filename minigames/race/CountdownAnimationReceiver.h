#pragma once
#include "engine/core/Script.h"
#include "framework/CallbackTypes.h"

namespace NORVA {

// On the race's countdown object, beside its animator: the animation calls
// PlaySound at each count and OnFinish at its end.
class CountdownAnimationReceiver : public engine::Script {
    ENGINE_TYPE(CountdownAnimationReceiver, engine::Script)
public:
    static constexpr const char* kCountSound = "P007:003";

    CountdownAnimationReceiver() = default;

    ED_Void onCountdownFinish;

    void PlaySound();
    void OnFinish();
};

}  // namespace NORVA
