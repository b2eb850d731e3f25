#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Script.h"

namespace NORVA {

// A one-shot idle timer: once enabled it counts one fixed physics step per
// frame and, when intervalTime is reached, plays soundKey and raises OnTrigger.
class RandomIdleController : public engine::Script {
    ENGINE_TYPE(RandomIdleController, engine::Script)
public:
    RandomIdleController() = default;

    engine::Event<void()> OnTrigger;
    float intervalTime = 10.0f;
    std::string soundKey;

    bool GetIsEnable() const { return isRun; }
    // Every write restarts the count from 0.
    void SetIsEnable(bool value);
    float GetCurrentTime() const { return currentTime; }

protected:
    void Update() override;

    bool isRun = false;
    float currentTime = 0.0f;
};

}  // namespace NORVA
