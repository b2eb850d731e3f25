#pragma once
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// The bounce of a tutorial arrow: while enabled, the object's local position
// swings from `from` to `to` and back, one way taking `duration` seconds.
// Disabling stops it where it is; enabling starts again from `from`.
class RaceArrowTween : public engine::Script {
    ENGINE_TYPE(RaceArrowTween, engine::Script)
public:
    engine::Vector3 from{0.0f, 0.0f, 0.0f};
    engine::Vector3 to{0.0f, 20.0f, 0.0f};
    float duration = 0.5f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float mElapsed = 0.0f;
};

}  // namespace NORVA
