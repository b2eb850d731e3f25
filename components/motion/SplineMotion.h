#pragma once
#include <functional>
#include <string>

#include "engine/anim/SplinePath.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace NORVA {

class SplineMotion;
using SplineMotionCallback = engine::Event<void(SplineMotion*)>;

// Moves its object along a spline at `speed`, turned along the curve, with
// an offset. At the end it starts over when someone listens to `onCallback`
// (raising it), and otherwise stops.
class SplineMotion : public engine::Script {
    ENGINE_TYPE(SplineMotion, engine::Script)
public:
    engine::Ref<engine::SplinePath> spline;
    float speed = 0.0f;
    bool isRun = false;
    engine::Vector3 positionOffset{0.0f, 0.0f, 0.0f};
    float mHaveRanLength = 0.0f;
    SplineMotionCallback onCallback;

    void Reset();
    // Tweens `speed`, replacing this object's running speed tween (killed
    // without its completion action).
    engine::Tween ChangeSpeedTween(float targetSpeed, float duration, std::function<void()> onComplete = {});
    engine::Tween ChangePositionOffsetTween(const engine::Vector3& targetPositionOffset, float duration);

    // Tween ids are keyed by the object's identity, not its name: runners
    // made from one template share a name.
    const std::string& SpeedTweenId() const;
    const std::string& PositionOffsetTweenId() const;

protected:
    void Update() override;
    // The ids of this motion's tweens, built at first use (the object's id does not change).
    mutable std::string mSpeedTweenId;
    mutable std::string mPositionOffsetTweenId;
};

}  // namespace NORVA
