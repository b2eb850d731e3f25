#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/SingleTween.h"

namespace engine {

// Internal: rotates a transform to (or, relative, by) Euler angles, in local
// or world space, the shortest way or through the full angle.
class RotateTween final : public SingleTween {
public:
    RotateTween(Transform* t, const Vector3& euler, RotateMode mode, bool local)
        : mTransform(t), mEulerGiven(euler), mMode(mode), mLocal(local) {}

protected:
    bool Startup() override;
    void ApplyEased(float eased, int incrementalLoops) override;

private:
    Ref<Transform> mTransform;
    Vector3 mEulerGiven;
    RotateMode mMode;
    bool mLocal;
    Vector3 mStartEuler;
    Vector3 mEndEuler;
    Quaternion mStartRot;
    Quaternion mEndRot;
};

}  // namespace engine
