#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "pipe/SingletonPipe.h"

namespace PipeGame {

// Shakes the camera's local position while `shakeDuration` lasts, harder
// the more is left, and settles it back where it was.
class CameraShake : public SingletonPipe<CameraShake> {
    ENGINE_TYPE(CameraShake, SingletonPipe<CameraShake>)
public:
    engine::Ref<engine::Transform> camTransform;
    float shakeDuration = 0.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vector3 originalPos = engine::Vector3::Zero();

    void Shake(float duration) { shakeDuration = duration; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace PipeGame
