/*
 * Starts one move tween and one turn tween toward a focus, either through the reflected
 * MoveToFocus or by setting isRun, which Update turns into a single call.
 */
#include "components/camera/MoveCameraToFocus.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/JsonRef.h"
#include "engine/tween/TweenEngine.h"

namespace NORVA {

using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(MoveCameraToFocus)

void MoveCameraToFocus::Reflect(engine::TypeBuilder<MoveCameraToFocus>& b) {
    b.Field("target", &MoveCameraToFocus::target);
    b.Field("nearlyDistance", &MoveCameraToFocus::nearlyDistance);
    b.Field("isRun", &MoveCameraToFocus::isRun);
    b.Method("MoveToFocus", static_cast<void (MoveCameraToFocus::*)()>(&MoveCameraToFocus::MoveToFocus));
}

void MoveCameraToFocus::Awake() { SavedPos = GetTransform()->GetPosition(); }

void MoveCameraToFocus::Update() {
    if (isRun) {
        MoveToFocus(target.Get());
        // Cleared even when target is empty, so one setting of isRun gives one attempt.
        isRun = false;
    }
    // The development-view guide lines (SavedPos to the focus) have no
    // drawing surface in this build.
}

void MoveCameraToFocus::MoveToFocus(engine::Transform* focus) {
    if (!focus) return;
    engine::Transform* t = GetTransform();
    const Vector3 own = t->GetPosition();
    const Vector3 fp = focus->GetPosition();
    // With the focus at the origin, the object at (0, 0, 20) and nearlyDistance 5, dest is (0, 0,
    // 5); from (0, 0, 2) it backs away to the same point.
    const Vector3 dest = fp + (own - fp).Normalized() * nearlyDistance;
    const engine::Quaternion look = engine::Quaternion::LookRotation(fp - own, Vector3::Up());
    engine::TweenEngine::Main().Move(t, dest, kGlideSeconds);
    engine::TweenEngine::Main().Rotate(t, look.EulerAngles(), kGlideSeconds, engine::RotateMode::Shortest, true);
}

}  // namespace NORVA
