/*
 * Draws the camera each frame towards a random point around its resting position and puts it back
 * exactly there when the time has run out. Other code starts a shake by setting the duration,
 * directly or through Shake; a new value replaces what was left.
 */
#include "pipe/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(CameraShake)

void CameraShake::Reflect(engine::TypeBuilder<CameraShake>& b) {
    b.Field("camTransform", &CameraShake::camTransform);
    b.Field("shakeDuration", &CameraShake::shakeDuration);
    b.Field("shakeAmount", &CameraShake::shakeAmount);
    b.Field("decreaseFactor", &CameraShake::decreaseFactor);
    b.Method("Shake", &CameraShake::Shake);
}

void CameraShake::Awake() {
    SingletonPipe::Awake();
    if (!camTransform.Get()) {
        engine::Debug::LogWarning("[CameraShake] camTransform no assigned! Will be taken the MainCamera's transform.");
        if (engine::Camera* main = engine::Camera::Main())
            camTransform = engine::Ref<engine::Transform>(main->GetTransform());
    }
}

// Update measures the shake from this position, which is read again on each enabling.
void CameraShake::OnEnable() {
    if (engine::Transform* t = camTransform.Get()) originalPos = t->GetLocalPosition();
}

void CameraShake::Update() {
    engine::Transform* t = camTransform.Get();
    if (!t) return;
    if (shakeDuration > 0.0f) {
        // At the default amount and 2 seconds left, the goal lies within 1.4 of rest; going 30% of
        // the way softens the jumps.
        const engine::Vector3 goal =
            originalPos + engine::Random::Global().InsideUnitSphere() * shakeAmount * shakeDuration;
        t->SetLocalPosition(engine::Vector3::Lerp(t->GetLocalPosition(), goal, 0.3f));
        shakeDuration -= engine::Time::DeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        t->SetLocalPosition(originalPos);
    }
}

}  // namespace PipeGame
