#include "components/fluid/NVWaveInfo.h"

#include <algorithm>
#include <cmath>

namespace NORVA {

float NVWaveInfo::CalcWaveDepth(engine::Vector2 point) const {
    const float d = (point - Position).Magnitude();
    // A front that does not move never arrives: no rise (and no 0 / 0).
    if (!(MoveSpeed > 0.0f)) return 0.0f;
    const float t = std::max(0.0f, Time - d / MoveSpeed);
    float a = MaxRange;
    if (Duration >= 0.0f && t > Duration) a -= (t - Duration) * DestoryDamping;
    a = std::max(0.0f, a - d * Damping);
    return a * std::sin(t * Frequency);
}

}  // namespace NORVA
