/*
 * Swings a local position between two points as a triangle wave over the elapsed time.
 */
#include "minigames/race/RaceArrowTween.h"

#include <cmath>

#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RaceArrowTween)

void RaceArrowTween::Reflect(engine::TypeBuilder<RaceArrowTween>& b) {
    b.Field("from", &RaceArrowTween::from);
    b.Field("to", &RaceArrowTween::to);
    b.Field("duration", &RaceArrowTween::duration);
}

void RaceArrowTween::OnEnable() {
    mElapsed = 0.0f;
    GetTransform()->SetLocalPosition(from);
}

void RaceArrowTween::Update() {
    // A zero, negative or NaN duration leaves the object where it is and would make the division
    // below meaningless.
    if (!(duration > 0.0f)) return;
    mElapsed = std::fmod(mElapsed + engine::Time::DeltaTime(), 2.0f * duration);
    // With a duration of 0.5, an elapsed time of 0.75 s gives 2 - 1.5 = 0.5, halfway back.
    const float t = mElapsed <= duration ? mElapsed / duration : 2.0f - mElapsed / duration;
    GetTransform()->SetLocalPosition(from + (to - from) * t);
}

}  // namespace NORVA
