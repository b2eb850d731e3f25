#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// An hour-based day counter: the first activation stores the current local
// hour + 13 in "timePassed"; an activation at an hour below the stored one
// counts a day in "dayProgress".
class DailyChallenge : public engine::Script {
    ENGINE_TYPE(DailyChallenge, engine::Script)
public:
    void OnEnable() override;

    // The stored hour read or written last.
    int sysHour = 0;
    // The day number computed last.
    int challengeDay = 0;
};

}  // namespace NORVA
