#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// Chase camera: eases toward a point `height` above and `distance` behind
// the target (against its heading) and turns to look at it.
class SmoothCamera : public engine::Script {
    ENGINE_TYPE(SmoothCamera, engine::Script)
public:
    engine::Ref<engine::GameObject> target;
    float height = 8.0f;
    float distance = 12.0f;
    float rise = 0.0f;
    float heightAdvance = 1.0f;
    float angleAdvance = 1.0f;
    float distanceAdvance = 3.0f;
    float lookAtQuaternionAdvance = 1.0f;
    float mLastRotateY = 0.0f;
    float mLastDistance = 0.0f;

    // Snaps into place behind the target.
    void Init();

protected:
    void LateUpdate() override;
};

}  // namespace NORVA
