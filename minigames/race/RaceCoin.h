#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace NORVA {

// A coin on the track. Once a magnet catches it, it flies toward its target,
// faster and faster, until the horse touches (collects) it.
class RaceCoin : public engine::Script {
    ENGINE_TYPE(RaceCoin, engine::Script)
public:
    std::string soundKey;
    float coinValue = 10.0f;
    // Fraction of the remaining way covered per second of flight.
    float speedAdvance = 6.0f;
    engine::Ref<engine::Transform> targetTransform;

    // Starts the flight toward `target` (its pull grows to 35 over 4 s).
    void FlyTo(engine::Transform* target);
    // Collected: plays the coin sound (at most once per 0.2 s) and removes the coin.
    void Disappear();
    bool HasTarget() const { return static_cast<bool>(targetTransform); }

protected:
    void Update() override;
};

}  // namespace NORVA
