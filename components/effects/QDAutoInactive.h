#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// Deactivates its object `Delay` seconds (scaled time) after each activation.
class QDAutoInactive : public engine::Script {
    ENGINE_TYPE(QDAutoInactive, engine::Script)
public:
    float Delay = 2.0f;

    // Replaces the pending deactivation by one `delay` seconds from now.
    void SetDelay(float delay);
    void DoInactive();

protected:
    void OnEnable() override;
};

}  // namespace NORVA
