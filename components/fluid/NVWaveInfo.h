#pragma once
#include "engine/math/Vector2.h"

namespace NORVA {

// One ripple of the fluid surface: a ring travelling outward from Position
// (x and z in the surface's space) that dies away.
class NVWaveInfo {
public:
    float Time = 0.0f;
    float MoveSpeed = 0.0f;
    float MaxRange = 0.0f;
    float Frequency = 0.0f;
    float Duration = 0.0f;
    float Damping = 0.0f;
    float DestoryDamping = 0.0f;
    float DestoryDelay = 0.0f;
    engine::Vector2 Position;

    // The surface's rise at a point (x, z) from this ripple.
    float CalcWaveDepth(engine::Vector2 point) const;
    // Due for removal (never, with a negative duration).
    bool IsDue() const { return Duration >= 0.0f && Time > Duration && Time - Duration >= DestoryDelay; }
};

}  // namespace NORVA
