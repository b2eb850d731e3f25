/*
 * Adds up a travelled distance each frame, turns it into a fraction of the spline's length and
 * places the object there. Update reads speed and positionOffset afresh, so both can be tweened
 * during a run. Each has its own tween id per object, so a new tween replaces the earlier one of
 * its kind and leaves the other kind alone.
 */
#include "components/motion/SplineMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"
#include "engine/tween/TweenEngine.h"

namespace NORVA {

using engine::TweenEngine;

ENGINE_IMPLEMENT_TYPE(SplineMotion)

void SplineMotion::Reflect(engine::TypeBuilder<SplineMotion>& b) {
    b.Field("spline", &SplineMotion::spline);
    b.Field("speed", &SplineMotion::speed);
    b.Field("isRun", &SplineMotion::isRun);
    b.Field("positionOffset", &SplineMotion::positionOffset);
    b.Method("Reset", &SplineMotion::Reset);
}

// Stops and rewinds, but neither moves the object nor ends its tweens; isRun must be set again to
// start over.
void SplineMotion::Reset() {
    isRun = false;
    mHaveRanLength = 0.0f;
}

const std::string& SplineMotion::SpeedTweenId() const {
    if (mSpeedTweenId.empty()) {
        // An object with id 42 gives "42ChangeSpeedTween"; without an object the component's own
        // id is used.
        const engine::GameObject* go = GetGameObject();
        mSpeedTweenId = std::to_string(go ? go->GetInstanceID() : GetInstanceID()) + "ChangeSpeedTween";
    }
    return mSpeedTweenId;
}

const std::string& SplineMotion::PositionOffsetTweenId() const {
    if (mPositionOffsetTweenId.empty()) {
        const engine::GameObject* go = GetGameObject();
        mPositionOffsetTweenId =
            std::to_string(go ? go->GetInstanceID() : GetInstanceID()) + "ChangePositionOffsetTween";
    }
    return mPositionOffsetTweenId;
}

engine::Tween SplineMotion::ChangeSpeedTween(float targetSpeed, float duration, std::function<void()> onComplete) {
    const std::string& id = SpeedTweenId();
    // The kill has to come before SetId below, or it would end the new tween along with the old
    // one.
    TweenEngine::Main().Kill(id, false);
    engine::Tween t = TweenEngine::Main().To(
        this, [](SplineMotion* m) { return m->speed; }, [](SplineMotion* m, float v) { m->speed = v; }, targetSpeed,
        duration);
    if (onComplete) t.OnComplete(std::move(onComplete));
    t.SetId(id);
    return t;
}

engine::Tween SplineMotion::ChangePositionOffsetTween(const engine::Vector3& targetPositionOffset, float duration) {
    const std::string& id = PositionOffsetTweenId();
    TweenEngine::Main().Kill(id, false);
    engine::Tween t = TweenEngine::Main().To(
        this, [](SplineMotion* m) { return m->positionOffset; },
        [](SplineMotion* m, engine::Vector3 v) { m->positionOffset = v; }, targetPositionOffset, duration);
    t.SetId(id);
    return t;
}

void SplineMotion::Update() {
    if (!isRun) return;
    engine::SplinePath* path = spline.Get();
    if (!path) return;
    const float length = path->GetLength();
    if (length <= 0.0f) return;  // a curve without length has nowhere to go
    // At speed 5 a 0.02 s frame adds 0.1, which on a spline of length 10 moves t by 0.01.
    mHaveRanLength += speed * engine::Time::DeltaTime();
    const float t = mHaveRanLength / length;
    // The last step can overshoot, say to t = 1.03; the clamp puts the object exactly on the end
    // while t still triggers the block below.
    const float p = engine::Mathf::Clamp01(t);
    engine::Transform* tr = GetTransform();
    tr->SetPositionAndRotation(path->GetPoint(p) + positionOffset, path->GetOrientation(p));
    if (t >= 1.0f) {
        // A listener that wants a single pass must clear isRun itself. The distance is zeroed
        // after the call, so a value the listener writes to it is lost.
        if (onCallback.Count() > 0) onCallback.Invoke(this);
        else isRun = false;
        mHaveRanLength = 0.0f;
    }
}

}  // namespace NORVA
